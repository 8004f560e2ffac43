#include "shell/ui_toolkit/graphics/line_raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>

#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The unclipped line by the same rounding rule, step by step from `from`.
PixelSet reference_line(Point from, Point to) {
  PixelSet pixels;
  const std::int64_t dx = std::llabs(std::int64_t{to.x} - from.x);
  const std::int64_t dy = std::llabs(std::int64_t{to.y} - from.y);
  const int sx = to.x >= from.x ? 1 : -1;
  const int sy = to.y >= from.y ? 1 : -1;
  if (dx >= dy) {
    for (std::int64_t i = 0; i <= dx; ++i) {
      const std::int64_t k = dx == 0 ? 0 : (2 * i * dy + dx) / (2 * dx);
      pixels.emplace(static_cast<int>(from.x + sx * i), static_cast<int>(from.y + sy * k));
    }
  } else {
    for (std::int64_t i = 0; i <= dy; ++i) {
      const std::int64_t k = (2 * i * dx + dy) / (2 * dy);
      pixels.emplace(static_cast<int>(from.x + sx * k), static_cast<int>(from.y + sy * i));
    }
  }
  return pixels;
}

PixelSet inside(const PixelSet& pixels, const Rect& clip) {
  PixelSet kept;
  for (const auto& [x, y] : pixels) {
    if (clip.contains({x, y})) kept.emplace(x, y);
  }
  return kept;
}

PixelSet walked(Point from, Point to, const Rect& clip) {
  PixelSet pixels;
  walk_line(clip_line(from, to, clip), [&](int x, int y) { pixels.emplace(x, y); });
  return pixels;
}

struct LineCase {
  const char* name;
  Point from;
  Point to;
};

TEST(LineRaster, ClippedLineSetsExactlyTheInsidePixelsOfTheWholeLine) {
  const Rect clip{10, 20, 50, 45};
  const LineCase cases[] = {
      {"inside", {12, 22}, {40, 30}},
      {"single pixel", {15, 25}, {15, 25}},
      {"single pixel outside", {5, 25}, {5, 25}},
      {"horizontal across", {-100, 30}, {200, 30}},
      {"horizontal on top edge", {0, 20}, {60, 20}},
      {"horizontal just above", {0, 19}, {60, 19}},
      {"horizontal on bottom edge", {0, 44}, {60, 44}},
      {"horizontal just below", {0, 45}, {60, 45}},
      {"vertical on left edge", {10, 0}, {10, 100}},
      {"vertical on right edge", {49, 0}, {49, 100}},
      {"vertical just right", {50, 0}, {50, 100}},
      {"diagonal through corner", {0, 10}, {60, 70}},
      {"steep crossing", {30, -50}, {35, 200}},
      {"shallow crossing backwards", {300, 40}, {-200, 25}},
      {"missing the corner", {0, 40}, {15, 55}},
      {"ends on edge", {10, 20}, {49, 44}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(walked(c.from, c.to, clip), inside(reference_line(c.from, c.to), clip)) << c.name;
  }
}

TEST(LineRaster, RandomLinesAgreeWithTheUnclippedWalk) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-300, 300);
  const Rect clip{-20, -10, 40, 30};
  for (int i = 0; i < 2000; ++i) {
    const Point from{coordinate(random), coordinate(random)};
    const Point to{coordinate(random), coordinate(random)};
    ASSERT_EQ(walked(from, to, clip), inside(reference_line(from, to), clip))
        << from.x << "," << from.y << " -> " << to.x << "," << to.y;
  }
}

TEST(LineRaster, HugeCoordinatesAreClippedWithoutOverflow) {
  const Rect clip{0, 0, 640, 480};
  const Point far_left{-2000000000, 240};
  const Point far_right{2000000000, 240};
  const PixelSet row = walked(far_left, far_right, clip);
  ASSERT_EQ(row.size(), 640u);
  EXPECT_EQ(*row.begin(), std::make_pair(0, 240));

  // Extreme diagonal: every pixel must be inside and form one connected walk.
  const PixelSet diagonal = walked({INT32_MIN + 1, INT32_MIN + 1}, {INT32_MAX, INT32_MAX}, clip);
  EXPECT_EQ(diagonal.size(), 480u);
  for (const auto& [x, y] : diagonal) ASSERT_EQ(x, y);

  EXPECT_EQ(walked({-2000000000, -5}, {2000000000, -5}, clip).size(), 0u);
}

TEST(LineRaster, SurfaceLineHonoursClipAndPenColour) {
  ScreenSurface surface(64, 48);
  surface.set_clip(Rect{8, 8, 24, 24});
  surface.set_pen_colour(12);
  surface.line({0, 0}, {63, 47});
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (surface.pixel(x, y) != 0) {
        EXPECT_TRUE(surface.clip().contains({x, y})) << x << "," << y;
        EXPECT_EQ(surface.pixel(x, y), 12);
      }
    }
  }
  EXPECT_EQ(surface.pixel(10, 8), 0);
  EXPECT_EQ(surface.pixel(11, 8), 12);  // (11,8) lies on the line 0,0 - 63,47
}

TEST(LineRaster, SurfaceLineSetsTheWalkedPixels) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(-100, 180);
  for (int i = 0; i < 300; ++i) {
    ScreenSurface surface(80, 60);
    surface.set_clip(Rect{3, 2, 77, 58});
    const Point from{coordinate(random), coordinate(random)};
    const Point to{coordinate(random), coordinate(random)};
    surface.line(from, to);
    const PixelSet expected = walked(from, to, surface.clip());
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 80; ++x) {
        ASSERT_EQ(surface.pixel(x, y) != 0, expected.count({x, y}) == 1) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace tessary::gfx
