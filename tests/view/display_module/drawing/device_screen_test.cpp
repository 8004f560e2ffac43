#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/ui_toolkit/graphics/palette.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/clipping.h"
#include "view/display_module/drawing/colour_map.h"
#include "view/display_module/drawing/screen_device.h"

namespace tessary::drawing {
namespace {

TEST(DeviceColours, AutocadColoursOnTheSixteenScreenColours) {
  struct Case {
    int colour;
    int background;
    int expected;
  };
  const std::vector<Case> cases = {
      {1, 0, 12},  {2, 0, 14},  {3, 0, 10},  {4, 0, 11}, {5, 0, 9}, {6, 0, 13},
      {7, 0, 15},  {7, 15, 0},  // white on black, black on white
      {8, 0, 7},   {9, 0, 7},   // the greys, 128 and 192, nearest light grey
      {10, 0, 4},  // full red of the wheel: nearer the dark red than the light one
      {250, 0, 8}, {255, 0, 15}, {255, 15, 7},
      {170, 0, 1},  // full blue of the wheel
      {90, 0, 2},   // full green of the wheel
      {11, 0, 12},  // a light red
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colour) + " on " + std::to_string(c.background));
    EXPECT_EQ(screen_colour_for(c.colour, c.background), c.expected);
  }
}

TEST(DeviceColours, NothingIsDrawnInTheBackgroundColour) {
  for (int background = 0; background < 16; ++background) {
    for (int colour = 1; colour <= 255; ++colour) {
      ASSERT_NE(screen_colour_for(colour, background), background) << colour << " on " << background;
    }
  }
}

TEST(DeviceColours, WheelColours) {
  EXPECT_EQ(autocad_colour_rgb(1), (gfx::Rgb{255, 0, 0}));
  EXPECT_EQ(autocad_colour_rgb(10), (gfx::Rgb{255, 0, 0}));
  EXPECT_EQ(autocad_colour_rgb(11), (gfx::Rgb{255, 128, 128}));
  EXPECT_EQ(autocad_colour_rgb(130), (gfx::Rgb{0, 255, 255}));
  EXPECT_EQ(autocad_colour_rgb(252), (gfx::Rgb{132, 132, 132}));
}

TEST(DeviceExtent, UnusableSizesAreMadeUsable) {
  struct Case {
    ViewExtent in;
    double width, height;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, 1, 1}, {{0, 0, 4, 0}, 4, 4}, {{0, 0, -4, -2}, 4, 2}, {{0, 0, 0, 3}, 1, 3}};
  for (const Case& c : cases) {
    const ViewExtent e = c.in.normalised();
    EXPECT_EQ(e.width, c.width);
    EXPECT_EQ(e.height, c.height);
  }
}

int lit_pixels(const gfx::ScreenSurface& surface) {
  int count = 0;
  for (std::uint8_t p : surface.pixels()) count += p != 0 ? 1 : 0;
  return count;
}

TEST(ScreenDevice, TheExtentFillsTheAreaCentredWithYUp) {
  gfx::ScreenSurface surface(100, 100);
  ScreenDevice device(surface, gfx::Rect{10, 20, 90, 60});  // 80 x 40
  device.set_view_extent(ViewExtent{0, 0, 10, 10});           // fitted by height: 4 px per unit
  EXPECT_DOUBLE_EQ(device.drawing_units_per_step(), 0.25);
  EXPECT_EQ(device.to_screen({0, 0}), (Vector2{30, 60}));    // bottom left of a centred 40 x 40
  EXPECT_EQ(device.to_screen({10, 10}), (Vector2{70, 20}));
  device.select_colour(1);
  device.line({5, 0}, {5, 5});
  EXPECT_EQ(surface.pixel(50, 50), 12);
  EXPECT_EQ(surface.pixel(50, 59), 12);
}

TEST(ScreenDevice, EverythingStaysInsideItsArea) {
  gfx::ScreenSurface surface(64, 48);
  {
    ScreenDevice device(surface, gfx::Rect{8, 8, 40, 30});
    device.set_view_extent(ViewExtent{0, 0, 1, 1});
    device.select_colour(7);
    device.line({-1e30, -1e30}, {1e30, 1e30});
    device.line({-5, 0.5}, {5, 0.5});
    device.fill_quadrilateral({{{-1e9, -1e9}, {1e9, -1e9}, {1e9, 1e9}, {-1e9, 1e9}}});
    EXPECT_EQ(surface.clip(), (gfx::Rect{8, 8, 40, 30}));
  }
  EXPECT_EQ(surface.clip(), surface.bounds());  // restored
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 8 && x < 40 && y >= 8 && y < 30;
      ASSERT_EQ(surface.pixel(x, y) != 0, inside) << x << "," << y;
    }
  }
}

TEST(ScreenDevice, FilledQuadrilateralCoversItsArea) {
  gfx::ScreenSurface surface(100, 100);
  ScreenDevice device(surface, surface.bounds());
  device.set_view_extent(ViewExtent{0, 0, 100, 100});
  device.select_colour(3);
  device.fill_quadrilateral({{{10, 10}, {30, 10}, {30, 30}, {10, 30}}});
  EXPECT_NEAR(lit_pixels(surface), 400, 45);
  EXPECT_EQ(surface.pixel(20, 80), 10);
}

// The screen device passes over a dot it has just set; the surface changed
// under it in between (cleared, drawn on) must not make it skip one.
TEST(ScreenDevice, RepeatedDotsAreSetAgainAfterTheSurfaceChanged) {
  gfx::ScreenSurface surface(20, 20);
  ScreenDevice device(surface, surface.bounds());
  device.set_view_extent({0, 0, 20, 20});
  const int red = screen_colour_for(1, surface.background_colour());
  device.select_colour(1);
  const Vector2 dot{5.5, 5.5};
  device.line(dot, dot);
  const int x = 5;
  const int y = 20 - 1 - 5;
  ASSERT_EQ(surface.pixel(x, y), red);

  surface.clear_rect(surface.bounds());
  device.line(dot, dot);
  EXPECT_EQ(surface.pixel(x, y), red) << "after a clear";

  surface.set_pen_colour(red == 2 ? 3 : 2);
  surface.set_pixel(x, y);
  device.line(dot, dot);
  EXPECT_EQ(surface.pixel(x, y), red) << "after another colour was set there";

  device.select_colour(3);
  device.line(dot, dot);
  device.select_colour(1);
  device.line(dot, dot);
  EXPECT_EQ(surface.pixel(x, y), red) << "after the pen went to another colour and back";
}

TEST(Clipping, SegmentsAndPolygonsAgainstABox) {
  const Bounds2 box{0, 0, 10, 10};
  struct Case {
    Vector2 from, to;
    bool visible;
    Vector2 clipped_from, clipped_to;
  };
  const std::vector<Case> cases = {
      {{1, 1}, {2, 2}, true, {1, 1}, {2, 2}},
      {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
      {{-5, -5}, {-1, 20}, false, {}, {}},
      {{5, 5}, {5, 50}, true, {5, 5}, {5, 10}},
      {{11, 0}, {20, 10}, false, {}, {}},
  };
  for (const Case& c : cases) {
    Vector2 a = c.from;
    Vector2 b = c.to;
    ASSERT_EQ(clip_segment(a, b, box), c.visible);
    if (c.visible) {
      EXPECT_EQ(a, c.clipped_from);
      EXPECT_EQ(b, c.clipped_to);
    }
  }
  const std::array<Vector2, 4> square = {{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}};
  const std::vector<Vector2> inside = clip_convex_polygon(square, box);
  Bounds2 b;
  for (const Vector2& p : inside) b.add(p);
  EXPECT_EQ(b.xmin, 0);
  EXPECT_EQ(b.ymin, 0);
  EXPECT_EQ(b.xmax, 5);
  EXPECT_EQ(b.ymax, 5);
  EXPECT_TRUE(clip_convex_polygon(std::array<Vector2, 4>{{{20, 20}, {30, 20}, {30, 30}, {20, 30}}}, box).empty());
}

}  // namespace
}  // namespace tessary::drawing
