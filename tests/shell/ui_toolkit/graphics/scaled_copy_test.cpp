#include "shell/ui_toolkit/graphics/scaled_copy.h"

#include <gtest/gtest.h>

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

TEST(ScaledCopy, ShrinkingIntoTheWalletTakesThePixelUnderEachCentre) {
  // A drawing area of 480 x 363 shrunk to the 161 x 121 wallet rectangle.
  const ScreenSurface source = patterned(500, 400);
  ScreenSurface target(200, 160);
  const Rect from = Rect::from_size(10, 20, 480, 363);
  const Rect wallet{1, 30, 162, 151};
  scaled_copy(source, from, target, wallet);
  for (int y = 0; y < wallet.height(); ++y) {
    for (int x = 0; x < wallet.width(); ++x) {
      const int sx = from.left + (2 * x + 1) * from.width() / (2 * wallet.width());
      const int sy = from.top + (2 * y + 1) * from.height() / (2 * wallet.height());
      ASSERT_EQ(target.pixel(wallet.left + x, wallet.top + y), source.pixel(sx, sy));
    }
  }
  // The corners of the whole area land in the corners of the wallet.
  EXPECT_EQ(target.pixel(1, 30), source.pixel(11, 21));
  EXPECT_EQ(target.pixel(161, 150), source.pixel(488, 381));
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
