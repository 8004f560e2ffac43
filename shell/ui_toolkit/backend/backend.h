// The device the toolkit runs on: where input comes from, where the screen
// surface is shown, and what the clock says. The SDL2 backend shows a real
// window; the headless backend plays a script with virtual time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/ui_toolkit/event/event.h"
#include "shell/ui_toolkit/graphics/mouse_cursor.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::tk {

inline constexpr int kWaitForever = -1;

class Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  virtual ~Backend() = default;

  // The next input event, waiting at most `timeout_ms` (kWaitForever: no
  // limit, 0: do not wait). std::nullopt when nothing came in time.
  // A headless backend whose script is used up returns std::nullopt from a
  // wait without limit and reports input_exhausted() from then on.
  virtual std::optional<Event> wait_event(int timeout_ms) = 0;
  std::optional<Event> poll_event() { return wait_event(0); }

  // True once no further input can ever come (a script used up). The toolkit
  // then ends the program with kExitScriptExhausted.
  virtual bool input_exhausted() const { return false; }

  // Shows the surface; called whenever the toolkit has finished drawing a step.
  virtual void present(const gfx::ScreenSurface& surface) = 0;

  // Milliseconds since the backend started (virtual in headless mode).
  virtual std::uint64_t now_ms() = 0;
  virtual void sleep_ms(int duration_ms) = 0;

  // The surface the backend's own commands (screen shots, text listings)
  // read; set by the toolkit at start.
  virtual void attach_surface(const gfx::ScreenSurface* surface) { (void)surface; }
  // The toolkit's mouse cursor (position and nesting visibility); a window
  // backend draws it over the presented picture, never into the surface.
  virtual void attach_cursor(const gfx::MouseCursor* cursor) { (void)cursor; }
};

// What a window backend needs to open its window.
struct WindowSettings {
  int width_px = gfx::kDefaultWidthPx;
  int height_px = gfx::kDefaultHeightPx;
  int zoom = 1;
  std::string title = "Tessary";
};


}  // namespace tessary::tk
