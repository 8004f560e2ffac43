#include "view/display_module/drawing/clipping.h"

namespace tessary::drawing {

bool clip_segment(Vector2& from, Vector2& to, const Bounds2& box) {
  if (box.empty()) return false;
  // Liang-Barsky: the segment is from + t (to - from), 0 <= t <= 1. Sides
  // 0 to 3 are the box's left, right, bottom and top.
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  double t_enter = 0.0;
  double t_leave = 1.0;
  int enter_side = -1;
  int leave_side = -1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {from.x - box.xmin, box.xmax - from.x, from.y - box.ymin, box.ymax - from.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t_leave) return false;
      if (t > t_enter) {
        t_enter = t;
        enter_side = i;
      }
    } else {
      if (t < t_enter) return false;
      if (t < t_leave) {
        t_leave = t;
        leave_side = i;
      }
    }
  }
  if (!(t_enter <= t_leave)) return false;  // also refuses NaN
  // A cut end lies exactly on the side it was cut at: the product t * d of
  // a huge segment is far off by rounding, the side's own value is not.
  auto on_side = [&](Vector2 point, int side) {
    switch (side) {
      case 0: point.x = box.xmin; break;
      case 1: point.x = box.xmax; break;
      case 2: point.y = box.ymin; break;
      default: point.y = box.ymax; break;
    }
    return point;
  };
  const Vector2 start = from;
  if (leave_side >= 0) to = on_side({start.x + t_leave * dx, start.y + t_leave * dy}, leave_side);
  if (enter_side >= 0) from = on_side({start.x + t_enter * dx, start.y + t_enter * dy}, enter_side);
  return true;
}

namespace {

// One Sutherland-Hodgman pass against the half plane where
// sign * (coordinate - limit) <= 0.
template <typename Inside, typename Cross>
std::vector<Vector2> clip_pass(const std::vector<Vector2>& input, Inside inside, Cross cross) {
  std::vector<Vector2> output;
  if (input.empty()) return output;
  output.reserve(input.size() + 4);
  Vector2 previous = input.back();
  bool previous_inside = inside(previous);
  for (const Vector2& current : input) {
    const bool current_inside = inside(current);
    if (current_inside != previous_inside) output.push_back(cross(previous, current));
    if (current_inside) output.push_back(current);
    previous = current;
    previous_inside = current_inside;
  }
  return output;
}

Vector2 at_x(Vector2 a, Vector2 b, double x) {
  const double t = (x - a.x) / (b.x - a.x);
  return {x, a.y + t * (b.y - a.y)};
}

Vector2 at_y(Vector2 a, Vector2 b, double y) {
  const double t = (y - a.y) / (b.y - a.y);
  return {a.x + t * (b.x - a.x), y};
}

}  // namespace

std::vector<Vector2> clip_convex_polygon(std::span<const Vector2> corners, const Bounds2& box) {
  std::vector<Vector2> polygon;
  if (box.empty()) return polygon;
  for (const Vector2& c : corners) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return {};
    polygon.push_back(c);
  }
  polygon = clip_pass(polygon, [&](Vector2 p) { return p.x >= box.xmin; },
                      [&](Vector2 a, Vector2 b) { return at_x(a, b, box.xmin); });
  polygon = clip_pass(polygon, [&](Vector2 p) { return p.x <= box.xmax; },
                      [&](Vector2 a, Vector2 b) { return at_x(a, b, box.xmax); });
  polygon = clip_pass(polygon, [&](Vector2 p) { return p.y >= box.ymin; },
                      [&](Vector2 a, Vector2 b) { return at_y(a, b, box.ymin); });
  polygon = clip_pass(polygon, [&](Vector2 p) { return p.y <= box.ymax; },
                      [&](Vector2 a, Vector2 b) { return at_y(a, b, box.ymax); });
  return polygon;
}

void ClippingDevice::line(Vector2 from, Vector2 to) {
  if (clip_segment(from, to, box_)) target_.line(from, to);
}

void ClippingDevice::fill_quadrilateral(const std::array<Vector2, 4>& corners) {
  const std::vector<Vector2> inside = clip_convex_polygon(corners, box_);
  if (inside.size() < 3) return;
  // A fan of four-sided pieces from the first corner; a last piece of three
  // corners repeats its final corner.
  for (std::size_t i = 1; i + 1 < inside.size(); i += 2) {
    const Vector2& third = inside[i + 1];
    const Vector2& fourth = i + 2 < inside.size() ? inside[i + 2] : third;
    target_.fill_quadrilateral({inside[0], inside[i], third, fourth});
  }
}

}  // namespace tessary::drawing
