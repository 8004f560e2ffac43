// The real window: an SDL2 window showing the screen surface through the
// palette, scaled by an integer zoom, with the mouse cursor drawn over it.
// Keyboard and mouse input become toolkit events; the close button is the
// user's request to leave. Works with SDL_VIDEODRIVER=offscreen for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ui_toolkit/backend/backend.h"

namespace tessary::tk {

class SdlBackend final : public Backend {
 public:
  // Opens the window; nullptr with `error` ("could not open display: ...")
  // when SDL finds no usable display.
  static std::unique_ptr<SdlBackend> open(const WindowSettings& settings, std::string& error);
  ~SdlBackend() override;

  std::optional<Event> wait_event(int timeout_ms) override;
  void present(const gfx::ScreenSurface& surface) override;
  std::uint64_t now_ms() override;
  void sleep_ms(int duration_ms) override;
  void attach_surface(const gfx::ScreenSurface* surface) override { surface_ = surface; }
  void attach_cursor(const gfx::MouseCursor* cursor) override { cursor_ = cursor; }

  int zoom() const { return zoom_; }
  // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  std::string video_driver() const;

  // SDL falls back to its invisible drivers when it finds no display; they
  // count as a display only when SDL_VIDEODRIVER asked for them by name.
  static bool driver_shows_a_window(std::string_view driver, std::string_view requested);
  // Pictures actually put on the window: presents closer together than a
  // frame interval are shown as one, and an unchanged picture is not shown
  // again.
  std::uint64_t frames_shown() const { return frames_shown_; }
  // What the window shows now, window pixel by window pixel (ARGB, the
  // surface size times the zoom), read back from the renderer.
  std::vector<std::uint32_t> read_window_pixels();

 private:
  struct SdlHandles;
  SdlBackend(std::unique_ptr<SdlHandles> handles, const WindowSettings& settings);

  void draw_frame(const gfx::ScreenSurface& surface);
  void show(const gfx::ScreenSurface& surface);
  bool cursor_changed() const;
  // Shows a picture held back by the frame interval, or the last one again
  // when the cursor moved or changed visibility.
  void show_latest_picture();

  std::unique_ptr<SdlHandles> sdl_;
  int width_px_;
  int height_px_;
  int zoom_;
  const gfx::ScreenSurface* surface_ = nullptr;
  const gfx::MouseCursor* cursor_ = nullptr;
  const gfx::ScreenSurface* last_presented_ = nullptr;
  const gfx::ScreenSurface* shown_surface_ = nullptr;
  std::uint64_t frames_shown_ = 0;
  std::uint64_t shown_generation_ = 0;
  std::uint64_t shown_at_ms_ = 0;
  bool picture_waiting_ = false;
  bool cursor_was_visible_ = false;
  gfx::Point cursor_was_at_{};
  std::vector<std::uint32_t> frame_;
  std::deque<Event> pending_;
};

}  // namespace tessary::tk
