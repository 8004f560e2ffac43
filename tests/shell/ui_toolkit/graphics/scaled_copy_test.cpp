#include "shell/ui_toolkit/graphics/scaled_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tessary::gfx {
namespace {

std::uint8_t checker(int x, int y) { return static_cast<std::uint8_t>((x / 2 + y / 3) % 16); }

ScreenSurface patterned(int width, int height) {
  ScreenSurface surface(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) surface.put_pixel_raw(x, y, checker(x, y));
  }
  return surface;
}

TEST(ScaledCopy, SameSizeCopiesPixelForPixel) {
  const ScreenSurface source = patterned(40, 30);
  ScreenSurface target(40, 30);
  scaled_copy(source, Rect{5, 4, 25, 19}, target, Rect{10, 12, 30, 27});
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(target.pixel(10 + x, 12 + y), source.pixel(5 + x, 4 + y));
  }
  EXPECT_EQ(target.pixel(9, 12), 0);
  EXPECT_EQ(target.pixel(30, 12), 0);
}

TEST(ScaledCopy, GrowingRepeatsEachPixel) {
  ScreenSurface source(2, 2);
  source.put_pixel_raw(0, 0, 1);
  source.put_pixel_raw(1, 0, 2);
  source.put_pixel_raw(0, 1, 3);
  source.put_pixel_raw(1, 1, 4);
  ScreenSurface target(6, 4);
  scaled_copy(source, source.bounds(), target, target.bounds());
  const std::uint8_t expected[4][6] = {
      {1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}, {3, 3, 3, 4, 4, 4}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(target.pixel(x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(ScaledCopy, ShrinkingIntoTheWalletKeepsEveryOnePixelLineAndCircle) {
  // A drawing area of 294 x 254 with lines one pixel wide along its edges,
  // across it and a circle, shrunk into the 161 x 121 wallet rectangle:
  // every wallet pixel over a drawn pixel is drawn, the others are not.
  ScreenSurface source(300, 260);
  const Rect from = Rect::from_size(3, 2, 294, 254);
  source.set_pen_colour(15);
  source.line({from.left, from.top}, {from.right - 1, from.top});
  source.line({from.left, from.bottom - 1}, {from.right - 1, from.bottom - 1});
  source.line({from.left, from.top}, {from.left, from.bottom - 1});
  source.line({from.right - 1, from.top}, {from.right - 1, from.bottom - 1});
  source.set_pen_colour(4);
  source.line({from.left + 10, from.top + 7}, {from.right - 20, from.bottom - 30});
  source.line({from.left + 101, from.top + 1}, {from.left + 101, from.bottom - 2});
  source.set_pen_colour(2);
  for (int step = 0; step < 720; ++step) {
    const double angle = step * 3.14159265358979 / 360;
    source.set_pixel(from.left + 150 + static_cast<int>(std::lround(20 * std::cos(angle))),
                     from.top + 120 + static_cast<int>(std::lround(20 * std::sin(angle))));
  }
  ScreenSurface target(200, 160);
  const Rect wallet{1, 30, 162, 151};
  scaled_copy(source, from, target, wallet);
  for (int y = 0; y < wallet.height(); ++y) {
    for (int x = 0; x < wallet.width(); ++x) {
      bool drawn = false;
      const int x0 = x * from.width() / wallet.width();
      const int x1 = ((x + 1) * from.width() + wallet.width() - 1) / wallet.width();
      const int y0 = y * from.height() / wallet.height();
      const int y1 = ((y + 1) * from.height() + wallet.height() - 1) / wallet.height();
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) drawn = drawn || source.pixel(from.left + sx, from.top + sy) != 0;
      }
      ASSERT_EQ(target.pixel(wallet.left + x, wallet.top + y) != 0, drawn) << x << "," << y;
    }
  }
  // The border lands on the wallet's outer pixels, all four sides whole.
  for (int x = wallet.left; x < wallet.right; ++x) {
    ASSERT_EQ(target.pixel(x, wallet.top), 15) << x;
    ASSERT_EQ(target.pixel(x, wallet.bottom - 1), 15) << x;
  }
  for (int y = wallet.top; y < wallet.bottom; ++y) {
    ASSERT_EQ(target.pixel(wallet.left, y), 15) << y;
    ASSERT_EQ(target.pixel(wallet.right - 1, y), 15) << y;
  }
  // The circle is a ring of its colour, not a dot: its top and bottom,
  // left and right reach the wallet.
  int circle_pixels = 0;
  for (int y = wallet.top; y < wallet.bottom; ++y) {
    for (int x = wallet.left; x < wallet.right; ++x) circle_pixels += target.pixel(x, y) == 2 ? 1 : 0;
  }
  EXPECT_GT(circle_pixels, 40);
}

TEST(ScaledCopy, AShrunkPixelTakesTheColourMostOfItsDrawnPixelsHave) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 4> block;  // a 2 x 2 block, row by row
    int background;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {"nothing drawn", {0, 0, 0, 0}, 0, 0},
      {"one drawn pixel among background", {0, 0, 0, 9}, 0, 9},
      {"the colour of most drawn pixels", {4, 2, 0, 4}, 0, 4},
      {"background does not outvote a line", {0, 0, 0, 12}, 0, 12},
      {"equal counts: the first met", {3, 5, 5, 3}, 0, 3},
      {"another background colour", {1, 1, 1, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenSurface source(2, 2);
    source.set_background_colour(c.background);
    for (int i = 0; i < 4; ++i) source.put_pixel_raw(i % 2, i / 2, c.block[static_cast<std::size_t>(i)]);
    ScreenSurface target(1, 1);
    scaled_copy(source, source.bounds(), target, target.bounds());
    EXPECT_EQ(target.pixel(0, 0), c.expected);
  }
}

TEST(ScaledCopy, TargetClipLimitsTheCopyAndOverlapWithinOneSurfaceIsSafe) {
  ScreenSurface surface = patterned(30, 30);
  ScreenSurface reference = patterned(30, 30);
  surface.set_clip(Rect{0, 0, 30, 20});
  // Source and target overlap: grow the top-left 10 x 10 into 20 x 20.
  scaled_copy(surface, Rect{0, 0, 10, 10}, surface, Rect{5, 5, 25, 25});
  for (int y = 5; y < 25; ++y) {
    for (int x = 5; x < 25; ++x) {
      const std::uint8_t expected = y < 20 ? reference.pixel((x - 5) / 2, (y - 5) / 2) : reference.pixel(x, y);
      ASSERT_EQ(surface.pixel(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tessary::gfx
