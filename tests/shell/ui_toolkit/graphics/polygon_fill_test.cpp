#include <gtest/gtest.h>

#include <vector>

#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {
namespace {

int count_colour(const ScreenSurface& surface, int colour) {
  int count = 0;
  for (const std::uint8_t pixel : surface.pixels()) count += pixel == colour;
  return count;
}

// Pixels of `colour` exactly fill `expected` (clipped to the surface).
void expect_filled_rect(const ScreenSurface& surface, const Rect& expected, int colour) {
  const Rect area = expected.intersect(surface.bounds());
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      ASSERT_EQ(surface.pixel(x, y) == colour, area.contains({x, y})) << x << "," << y;
    }
  }
}

struct PolygonCase {
  const char* name;
  std::vector<Point> corners;
  Rect clip;
  Rect expected;  // the filled pixels form this rectangle
};

TEST(PolygonFill, AxisAlignedQuadsFillTheirPixelsInsideTheClip) {
  const Rect whole{0, 0, 40, 30};
  const PolygonCase cases[] = {
      {"inside", {{5, 5}, {15, 5}, {15, 12}, {5, 12}}, whole, {5, 5, 15, 12}},
      {"reversed winding", {{5, 12}, {15, 12}, {15, 5}, {5, 5}}, whole, {5, 5, 15, 12}},
      {"over the left edge", {{-10, 5}, {8, 5}, {8, 12}, {-10, 12}}, whole, {0, 5, 8, 12}},
      {"over the bottom right corner", {{30, 20}, {90, 20}, {90, 90}, {30, 90}}, whole,
       {30, 20, 40, 30}},
      {"covering everything", {{-1000000000, -1000000000}, {1000000000, -1000000000},
                               {1000000000, 1000000000}, {-1000000000, 1000000000}},
       whole, whole},
      {"cut by the clip", {{0, 0}, {40, 0}, {40, 30}, {0, 30}}, {10, 10, 20, 15},
       {10, 10, 20, 15}},
      {"wholly outside", {{50, 5}, {60, 5}, {60, 12}, {50, 12}}, whole, {}},
      {"all corners on a line", {{5, 5}, {10, 10}, {15, 15}, {20, 20}}, whole, {}},
      {"zero height", {{5, 5}, {15, 5}, {15, 5}, {5, 5}}, whole, {}},
      {"two corners only", {{5, 5}, {15, 15}}, whole, {}},
  };
  for (const PolygonCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenSurface surface(40, 30);
    surface.set_clip(c.clip);
    surface.set_pen_colour(9);
    surface.fill_polygon(c.corners);
    expect_filled_rect(surface, c.expected, 9);
  }
}

TEST(PolygonFill, SelfIntersectingQuadFillsBothLobes) {
  ScreenSurface surface(40, 40);
  surface.set_pen_colour(4);
  // A bow tie: lobes left and right of the crossing at (20, 20).
  const std::vector<Point> bow_tie{{0, 0}, {40, 40}, {40, 0}, {0, 40}};
  surface.fill_polygon(bow_tie);
  EXPECT_EQ(surface.pixel(2, 20), 4);
  EXPECT_EQ(surface.pixel(37, 20), 4);
  EXPECT_EQ(surface.pixel(20, 2), 0);
  EXPECT_EQ(surface.pixel(20, 37), 0);
  // Mirror images of each other, except the pixel centres lying exactly on a
  // diagonal (one per row), which belong to the lobe whose left edge it is.
  int left = 0;
  int right = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) (x < 20 ? left : right) += surface.pixel(x, y) == 4;
  }
  EXPECT_EQ(right - left, 40);
  EXPECT_EQ(left + right, 40 * 40 / 2);
}

TEST(PolygonFill, NeighboursSharingAnEdgeNeitherOverlapNorLeaveAGap) {
  ScreenSurface surface(50, 50);
  const std::vector<Point> first{{3, 2}, {41, 9}, {12, 47}};
  const std::vector<Point> second{{41, 9}, {48, 44}, {12, 47}};
  surface.set_pen_colour(1);
  surface.fill_polygon(first);
  const int first_pixels = count_colour(surface, 1);
  surface.set_pen_colour(2);
  surface.fill_polygon(second);
  const int second_pixels = count_colour(surface, 2);
  EXPECT_EQ(count_colour(surface, 1), first_pixels);  // nothing painted twice

  ScreenSurface joined(50, 50);
  joined.set_pen_colour(1);
  const std::vector<Point> quad{{3, 2}, {41, 9}, {48, 44}, {12, 47}};
  joined.fill_polygon(quad);
  EXPECT_EQ(count_colour(joined, 1), first_pixels + second_pixels);
}

TEST(PolygonFill, TriangleFillsPixelCentresInside) {
  ScreenSurface surface(10, 10);
  surface.set_pen_colour(15);
  const std::vector<Point> triangle{{0, 0}, {8, 0}, {0, 8}};
  surface.fill_polygon(triangle);
  // Row y has centre y + 0.5; the hypotenuse is x + y = 8, so pixel centres
  // x + 0.5 < 8 - (y + 0.5) are inside: 7 - y pixels.
  for (int y = 0; y < 10; ++y) {
    int filled = 0;
    for (int x = 0; x < 10; ++x) filled += surface.pixel(x, y) == 15;
    EXPECT_EQ(filled, std::max(0, 8 - y - (y < 8 ? 1 : 0))) << y;
  }
}

}  // namespace
}  // namespace tessary::gfx
