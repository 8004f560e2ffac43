#include "shell/ui_toolkit/backend/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/ui_toolkit/graphics/mouse_cursor.h"
#include "shell/ui_toolkit/graphics/rgb_frame.h"
#include "shell/ui_toolkit/toolkit_start.h"

namespace tessary::tk {
namespace {

// Every test runs SDL without a display, as CI does.
class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  std::unique_ptr<SdlBackend> open_window(int width, int height, int zoom) {
    WindowSettings settings;
    settings.width_px = width;
    settings.height_px = height;
    settings.zoom = zoom;
    std::string error;
    auto backend = SdlBackend::open(settings, error);
    EXPECT_TRUE(backend) << error;
    return backend;
  }
};

TEST_F(SdlWindow, ShowsTheSurfaceThroughThePaletteScaledByTheZoom) {
  auto window = open_window(40, 30, 2);
  ASSERT_TRUE(window);
  gfx::ScreenSurface surface(40, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) surface.put_pixel_raw(x, y, static_cast<std::uint8_t>((x / 3 + y) % 16));
  }
  window->attach_surface(&surface);
  window->present(surface);
  const auto pixels = window->read_window_pixels();
  ASSERT_EQ(pixels.size(), 80u * 60u);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(pixels[y * 80 + x] | 0xFF000000u, gfx::argb_of_colour(surface.pixel(x / 2, y / 2)))
          << x << "," << y;
    }
  }
}

TEST_F(SdlWindow, CursorIsDrawnOverThePictureOnlyWhileVisible) {
  auto window = open_window(32, 32, 1);
  ASSERT_TRUE(window);
  gfx::ScreenSurface surface(32, 32);
  surface.set_pen_colour(1);
  surface.fill_rect(surface.bounds());
  gfx::MouseCursor cursor;
  cursor.set_position({10, 8});
  window->attach_cursor(&cursor);
  window->present(surface);
  auto pixels = window->read_window_pixels();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[8 * 32 + 10] | 0xFF000000u, gfx::argb_of_colour(0));    // outline at the hot spot
  EXPECT_EQ(pixels[12 * 32 + 12] | 0xFF000000u, gfx::argb_of_colour(15));  // inside the arrow
  EXPECT_EQ(surface.pixel(10, 8), 1);  // the surface never holds the cursor

  cursor.hide();
  EXPECT_FALSE(window->wait_event(0));  // notices the change and presents again
  pixels = window->read_window_pixels();
  EXPECT_EQ(pixels[8 * 32 + 10] | 0xFF000000u, gfx::argb_of_colour(1));
}

TEST_F(SdlWindow, FastPresentsAreShownTogetherAndTheLastOneIsNeverLost) {
  auto window = open_window(16, 16, 1);
  ASSERT_TRUE(window);
  gfx::ScreenSurface surface(16, 16);
  window->present(surface);
  window->wait_event(30);
  const auto before = window->frames_shown();
  window->present(surface);  // unchanged: nothing to show
  EXPECT_EQ(window->frames_shown(), before);
  for (int step = 0; step < 200; ++step) {
    surface.set_pen_colour(step % 16);
    surface.fill_rect(surface.bounds());
    window->present(surface);
  }
  EXPECT_LT(window->frames_shown() - before, 50u);
  const auto shown = window->frames_shown();
  EXPECT_FALSE(window->wait_event(0));  // waiting for input shows the last picture
  EXPECT_LE(window->frames_shown(), shown + 1);
  EXPECT_FALSE(window->wait_event(0));  // and only once
  EXPECT_LE(window->frames_shown(), shown + 1);
  const auto pixels = window->read_window_pixels();
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[0] | 0xFF000000u, gfx::argb_of_colour(199 % 16));
}

TEST_F(SdlWindow, CloseButtonAndInputArriveAsToolkitEvents) {
  auto window = open_window(64, 48, 2);
  ASSERT_TRUE(window);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 41;
  press.button.y = 21;
  SDL_PushEvent(&press);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  auto event = window->wait_event(500);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, EventKind::mouse_down);
  EXPECT_EQ(event->button, MouseButton::right);
  EXPECT_EQ(event->position, (gfx::Point{20, 10}));
  EXPECT_EQ(event->buttons, button_bit(MouseButton::right));
  event = window->wait_event(500);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, EventKind::quit_request);
}

TEST_F(SdlWindow, WaitingWithATimeoutReturnsWhenNothingComes) {
  auto window = open_window(16, 16, 1);
  ASSERT_TRUE(window);
  const auto before = window->now_ms();
  EXPECT_FALSE(window->wait_event(60));
  EXPECT_GE(window->now_ms() - before, 50u);
  EXPECT_FALSE(window->poll_event());
}

TEST_F(SdlWindow, NoUsableDisplayIsReportedNotFatal) {
  ::setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
  WindowSettings settings;
  std::string error;
  EXPECT_EQ(SdlBackend::open(settings, error), nullptr);
  EXPECT_EQ(error.rfind("could not open display", 0), 0u) << error;
}

TEST(SdlWindowDriver, InvisibleDriversCountOnlyWhenAskedForByName) {
  EXPECT_TRUE(SdlBackend::driver_shows_a_window("x11", ""));
  EXPECT_TRUE(SdlBackend::driver_shows_a_window("wayland", "wayland"));
  EXPECT_TRUE(SdlBackend::driver_shows_a_window("offscreen", "offscreen"));
  EXPECT_TRUE(SdlBackend::driver_shows_a_window("offscreen", "x11,offscreen"));
  EXPECT_FALSE(SdlBackend::driver_shows_a_window("offscreen", ""));
  EXPECT_FALSE(SdlBackend::driver_shows_a_window("dummy", "x11"));
  EXPECT_FALSE(SdlBackend::driver_shows_a_window("offscreen", "offscreenx"));
  EXPECT_FALSE(SdlBackend::driver_shows_a_window("", ""));
}

TEST(SdlWindowDriver, WithoutAnyDisplayTheWindowIsRefused) {
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  WindowSettings settings;
  std::string error;
  auto backend = SdlBackend::open(settings, error);
  if (backend) {
    // A console display (KMS) was found: then it is a real one.
    EXPECT_NE(backend->video_driver(), "offscreen");
    EXPECT_NE(backend->video_driver(), "dummy");
  } else {
    EXPECT_EQ(error.rfind("could not open display", 0), 0u) << error;
  }
}

TEST_F(SdlWindow, TheToolkitStartedWithoutHeadlessOpensThisWindow) {
  const StartResult started = start_toolkit(std::vector<std::string>{}, "");
  ASSERT_TRUE(started.toolkit) << started.message;
  EXPECT_NE(dynamic_cast<SdlBackend*>(&started.toolkit->backend()), nullptr);
}

}  // namespace
}  // namespace tessary::tk
