// SDL2 input turned into the toolkit's events: keys a DOS menu program tells
// apart, typed characters as code page 437 bytes, mouse presses, releases and
// moves in surface pixels (the window shows the surface scaled by the zoom),
// and the window's close button as the user's request to leave.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

#include "shell/ui_toolkit/event/event.h"

namespace tessary::tk {

class SdlEventTranslation {
 public:
  SdlEventTranslation(int surface_width_px, int surface_height_px, int zoom)
      : width_px_(surface_width_px), height_px_(surface_height_px), zoom_(zoom) {}

  // Appends the toolkit events `event` stands for (none, one, or several for
  // a typed text) to `out`.
  void translate(const SDL_Event& event, std::deque<Event>& out);

  // Gives a key held back to see whether it types text (right Alt, which is
  // AltGr on many keyboards); the backend calls it when no more input waits.
  void flush(std::deque<Event>& out);

  gfx::Point last_position() const { return last_position_; }

 private:
  gfx::Point surface_point(int window_x, int window_y) const;
  void translate_key(const SDL_KeyboardEvent& key, std::deque<Event>& out);
  void translate_text(const char* utf8, std::deque<Event>& out);

  int width_px_;
  int height_px_;
  int zoom_;
  gfx::Point last_position_{};
  unsigned buttons_ = 0;
  std::optional<Event> right_alt_key_;
  char text_to_swallow_ = 0;  // letter of the last Alt or Ctrl key
};

}  // namespace tessary::tk
