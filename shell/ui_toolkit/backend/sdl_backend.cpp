#include "shell/ui_toolkit/backend/sdl_backend.h"

#include <SDL.h>

#include <algorithm>

#include "shell/ui_toolkit/backend/sdl_event_translation.h"
#include "shell/ui_toolkit/graphics/rgb_frame.h"

namespace tessary::tk {
namespace {

constexpr int kMaxZoom = 8;
// While waiting without limit, look this often whether the cursor moved or
// changed visibility so the window follows it.
constexpr Uint32 kCursorPollMs = 30;
// Pictures asked for faster than this are shown together: the latest one
// when the interval is over or when the program next waits for input.
constexpr Uint64 kFrameIntervalMs = 15;

}  // namespace

struct SdlBackend::SdlHandles {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SdlEventTranslation translation;

  SdlHandles(int width_px, int height_px, int zoom) : translation(width_px, height_px, zoom) {}
  SdlHandles(const SdlHandles&) = delete;
  SdlHandles& operator=(const SdlHandles&) = delete;
  ~SdlHandles() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<SdlBackend> SdlBackend::open(const WindowSettings& settings, std::string& error) {
  const int zoom = std::clamp(settings.zoom, 1, kMaxZoom);
  // Interrupt and terminate signals keep ending the program at once; only the
  // window's close button is a request to leave.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("could not open display: ") + SDL_GetError();
    return nullptr;
  }
  auto handles = std::make_unique<SdlHandles>(settings.width_px, settings.height_px, zoom);
  const char* const driver = SDL_GetCurrentVideoDriver();
  const char* const requested = SDL_getenv("SDL_VIDEODRIVER");
  if (!driver_shows_a_window(driver != nullptr ? driver : "",
                             requested != nullptr ? requested : "")) {
    error = std::string("could not open display: no display found (SDL chose the '") +
            (driver != nullptr ? driver : "") + "' driver)";
    return nullptr;
  }
  handles->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, settings.width_px * zoom,
                                     settings.height_px * zoom, SDL_WINDOW_SHOWN);
  if (handles->window == nullptr) {
    error = std::string("could not open display: ") + SDL_GetError();
    return nullptr;
  }
  // No vsync: a long scan that updates a progress box must not wait for the
  // screen's refresh at every step.
  handles->renderer = SDL_CreateRenderer(handles->window, -1, 0);
  if (handles->renderer == nullptr) {
    handles->renderer = SDL_CreateRenderer(handles->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (handles->renderer == nullptr) {
    error = std::string("could not open display: no renderer: ") + SDL_GetError();
    return nullptr;
  }
  // Whole pixels: each surface pixel becomes a zoom x zoom square.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  handles->texture = SDL_CreateTexture(handles->renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, settings.width_px,
                                       settings.height_px);
  if (handles->texture == nullptr) {
    error = std::string("could not open display: no texture: ") + SDL_GetError();
    return nullptr;
  }
  // The toolkit's own cursor is drawn instead of the system one.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(handles), settings));
}

SdlBackend::SdlBackend(std::unique_ptr<SdlHandles> handles, const WindowSettings& settings)
    : sdl_(std::move(handles)),
      width_px_(settings.width_px),
      height_px_(settings.height_px),
      zoom_(std::clamp(settings.zoom, 1, kMaxZoom)) {}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::driver_shows_a_window(std::string_view driver, std::string_view requested) {
  if (driver.empty()) return false;
  const bool invisible = driver == "offscreen" || driver == "dummy";
  if (!invisible) return true;
  // SDL_VIDEODRIVER may list several drivers, separated by commas.
  std::size_t start = 0;
  while (start <= requested.size()) {
    const std::size_t end = std::min(requested.find(',', start), requested.size());
    if (requested.substr(start, end - start) == driver) return true;
    start = end + 1;
  }
  return false;
}

std::string SdlBackend::video_driver() const {
  const char* const driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

void SdlBackend::draw_frame(const gfx::ScreenSurface& surface) {
  gfx::compose_frame(surface, cursor_, frame_);
  const int width = std::min(surface.width(), width_px_);
  const int height = std::min(surface.height(), height_px_);
  const SDL_Rect area{0, 0, width, height};
  SDL_UpdateTexture(sdl_->texture, &area, frame_.data(),
                    surface.width() * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl_->renderer);
  const SDL_Rect target{0, 0, width * zoom_, height * zoom_};
  SDL_RenderCopy(sdl_->renderer, sdl_->texture, &area, &target);
  cursor_was_visible_ = cursor_ != nullptr && cursor_->visible();
  cursor_was_at_ = cursor_ != nullptr ? cursor_->position() : gfx::Point{};
}

void SdlBackend::present(const gfx::ScreenSurface& surface) {
  last_presented_ = &surface;
  const bool same_picture = shown_surface_ == &surface &&
                            surface.generation() == shown_generation_ && !cursor_changed();
  if (same_picture) return;
  if (SDL_GetTicks64() - shown_at_ms_ < kFrameIntervalMs) {
    picture_waiting_ = true;
    return;
  }
  show(surface);
}

void SdlBackend::show(const gfx::ScreenSurface& surface) {
  draw_frame(surface);
  SDL_RenderPresent(sdl_->renderer);
  shown_surface_ = &surface;
  ++frames_shown_;
  shown_generation_ = surface.generation();
  shown_at_ms_ = SDL_GetTicks64();
  picture_waiting_ = false;
}

bool SdlBackend::cursor_changed() const {
  if (cursor_ == nullptr) return false;
  const bool visible = cursor_->visible();
  return visible != cursor_was_visible_ || (visible && cursor_->position() != cursor_was_at_);
}

void SdlBackend::show_latest_picture() {
  if (last_presented_ == nullptr) return;
  if (picture_waiting_ || cursor_changed()) show(*last_presented_);
}

std::optional<Event> SdlBackend::wait_event(int timeout_ms) {
  const Uint64 start = SDL_GetTicks64();
  for (;;) {
    if (!pending_.empty()) {
      const Event event = pending_.front();
      pending_.pop_front();
      return event;
    }
    show_latest_picture();

    Uint32 wait_ms = kCursorPollMs;
    if (timeout_ms != kWaitForever) {
      const Uint64 elapsed = SDL_GetTicks64() - start;
      if (elapsed >= static_cast<Uint64>(std::max(timeout_ms, 0))) {
        wait_ms = 0;
      } else {
        wait_ms = std::min<Uint32>(kCursorPollMs, static_cast<Uint32>(timeout_ms - elapsed));
      }
    }
    SDL_Event event;
    const bool got = wait_ms == 0 ? SDL_PollEvent(&event) != 0
                                  : SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) != 0;
    if (got) {
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED &&
          last_presented_ != nullptr) {
        show(*last_presented_);
      }
      sdl_->translation.translate(event, pending_);
      continue;
    }
    sdl_->translation.flush(pending_);
    if (!pending_.empty()) continue;
    if (timeout_ms != kWaitForever &&
        SDL_GetTicks64() - start >= static_cast<Uint64>(std::max(timeout_ms, 0))) {
      return std::nullopt;
    }
  }
}

std::uint64_t SdlBackend::now_ms() { return SDL_GetTicks64(); }

void SdlBackend::sleep_ms(int duration_ms) {
  show_latest_picture();
  if (duration_ms > 0) SDL_Delay(static_cast<Uint32>(duration_ms));
}

std::vector<std::uint32_t> SdlBackend::read_window_pixels() {
  const int width = width_px_ * zoom_;
  const int height = height_px_ * zoom_;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // The back buffer's contents are undefined after a present: draw the last
  // frame again and read it before presenting.
  const gfx::ScreenSurface* shown = last_presented_ != nullptr ? last_presented_ : surface_;
  if (shown == nullptr) return {};
  draw_frame(*shown);
  picture_waiting_ = false;
  if (SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           width * static_cast<int>(sizeof(std::uint32_t))) != 0) {
    pixels.clear();
  }
  SDL_RenderPresent(sdl_->renderer);
  return pixels;
}

}  // namespace tessary::tk
