// Bresenham lines clipped to a rectangle. The clipped line sets exactly the
// pixels of the whole line that lie inside the rectangle, however far outside
// the end points are: the walk starts at the first inside pixel with the error
// term the full walk would have there.
#pragma once

#include <cstdint>

#include "shell/ui_toolkit/graphics/geometry.h"

namespace tessary::gfx {

// The part of a line inside a clip rectangle, as a Bresenham walk: `count`
// pixels from `start`, each step moving one pixel along the major axis and,
// when the error wraps, one along the minor axis.
struct LineWalk {
  Point start;
  int count = 0;  // 0: nothing inside
  int major_dx = 0;
  int major_dy = 0;
  int minor_dx = 0;
  int minor_dy = 0;
  std::int64_t error = 0;
  std::int64_t error_increment = 0;
  std::int64_t error_wrap = 1;
};

// The pixel on the major axis at step i has the minor offset
// floor((2 i dminor + dmajor) / (2 dmajor)): ties round towards `to`.
LineWalk clip_line(Point from, Point to, const Rect& clip);

template <typename Plot>
void walk_line(const LineWalk& walk, Plot&& plot) {
  int x = walk.start.x;
  int y = walk.start.y;
  std::int64_t error = walk.error;
  for (int i = 0; i < walk.count; ++i) {
    plot(x, y);
    x += walk.major_dx;
    y += walk.major_dy;
    error += walk.error_increment;
    if (error >= walk.error_wrap) {
      error -= walk.error_wrap;
      x += walk.minor_dx;
      y += walk.minor_dy;
    }
  }
}

}  // namespace tessary::gfx
