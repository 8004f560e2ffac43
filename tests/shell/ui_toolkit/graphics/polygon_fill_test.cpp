#include <gtest/gtest.h>

#include <cstdint>
#include <random>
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

namespace tessary::gfx {
namespace {

// Winding number of the polygon around the centre of pixel (x, y), counted
// along the row to the left of the centre in exact integer arithmetic (all
// values doubled so the centres are whole): an edge counts when the row lies
// in its half-open vertical extent and its crossing is at or left of the
// centre.
int winding_at_centre(const std::vector<Point>& corners, int x, int y) {
  int winding = 0;
  const std::int64_t cy2 = 2 * std::int64_t{y} + 1;
  const std::int64_t cx2 = 2 * std::int64_t{x} + 1;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point& p = corners[i];
    const Point& q = corners[(i + 1) % corners.size()];
    if (p.y == q.y) continue;
    const bool downwards = q.y > p.y;
    const Point& top = downwards ? p : q;
    const Point& bottom = downwards ? q : p;
    if (cy2 < 2 * std::int64_t{top.y} || cy2 >= 2 * std::int64_t{bottom.y}) continue;
    const std::int64_t dy = bottom.y - top.y;
    const std::int64_t dx = bottom.x - top.x;
    // crossing_x <= centre_x, both sides doubled and multiplied by dy > 0
    if (2 * top.x * dy + (cy2 - 2 * top.y) * dx <= cx2 * dy) winding += downwards ? 1 : -1;
  }
  return winding;
}

TEST(PolygonFill, RandomPolygonsFillExactlyThePixelCentresInside) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coordinate(-20, 80);
  std::uniform_int_distribution<int> corner_count(3, 24);  // beyond the inline buffer too
  const Rect clip{2, 3, 58, 47};
  for (int round = 0; round < 400; ++round) {
    std::vector<Point> corners(static_cast<std::size_t>(round < 200 ? 4 : corner_count(random)));
    for (Point& corner : corners) corner = Point{coordinate(random), coordinate(random)};
    ScreenSurface surface(60, 50);
    surface.set_clip(clip);
    surface.set_pen_colour(1);
    surface.fill_polygon(corners);
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 60; ++x) {
        const bool inside = clip.contains({x, y}) && winding_at_centre(corners, x, y) != 0;
        ASSERT_EQ(surface.pixel(x, y) == 1, inside) << "round " << round << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace tessary::gfx
