#include "view/display_module/drawing/render_pen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessary::drawing {
namespace {

constexpr int kMostStepsPerCircle = 4096;
constexpr int kStepsPerCircleWithoutDevice = 64;

bool finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Whether a view-plane point may be given to a device: a number, and
// within the drawn reach (NaN fails both comparisons).
bool drawable(Vector2 p) {
  return std::abs(p.x) <= farthest_drawn_coordinate && std::abs(p.y) <= farthest_drawn_coordinate;
}

}  // namespace

RenderPen::RenderPen(RenderDevice& device, const RenderLimits& limits, const ViewExtent& extent,
                     RenderResult& result)
    : device_(&device),
      limits_(limits),
      extent_(extent),
      step_(device.drawing_units_per_step()),
      result_(result) {}

double RenderPen::stretch_of(const Affine3& to_view) const {
  if (std::memcmp(&stretch_matrix_, &to_view, sizeof(Affine3)) != 0) {
    stretch_matrix_ = to_view;
    stretch_ = to_view.largest_stretch();
  }
  return stretch_;
}

void RenderPen::set_colour(int colour) {
  if (colour == current_colour_) return;
  current_colour_ = colour;
  device_->select_colour(colour);
}

bool RenderPen::spend_output(std::size_t count) {
  if (result_.outputs + count > limits_.output_budget) {
    result_.budget_exhausted = true;
    return false;
  }
  result_.outputs += count;
  return true;
}

void RenderPen::segment(Vector3 from, Vector3 to, const Affine3& to_view) {
  if (!spend_output(1)) return;
  const Vector2 a = to_view.apply_xy(from);
  const Vector2 b = to_view.apply_xy(to);
  if (drawable(a) && drawable(b)) device_->line(a, b);
}

void RenderPen::path(std::span<const Vector3> points, bool closed, const Affine3& to_view,
                      const EntityStyle& style) {
  if (points.empty()) return;
  set_colour(style.colour);
  if (points.size() == 1) {
    segment(points[0], points[0], to_view);
    return;
  }
  if (style.pattern != nullptr) {
    // A path needing more dashes than the budget has left is drawn
    // continuous.
    const std::size_t left = limits_.output_budget - std::min(limits_.output_budget, result_.outputs);
    style.pattern->apply(points, closed, [&](Vector3 a, Vector3 b) { segment(a, b, to_view); },
                         std::min(most_dashes_per_path, left));
    return;
  }
  if (!spend_output(points.size())) return;
  // Each point is mapped once, then the segments joined. Points closer
  // than half a device step to the last one drawn to are passed over (the
  // device could not show them apart), all but the path's end. A point that
  // cannot be drawn breaks the path: the segments touching it are left out.
  RenderDevice& device = *device_;
  const double near = 0.5 * step_;
  const Vector2 first = to_view.apply_xy(points[0]);
  Vector2 previous = first;
  bool joined = drawable(first);  // `previous` can start a segment
  bool drawn = false;
  const std::size_t last = points.size() - 1;
  for (std::size_t i = 1; i <= last; ++i) {
    const Vector2 next = to_view.apply_xy(points[i]);
    if (!drawable(next)) {
      joined = false;
      continue;
    }
    if (joined && i != last && std::abs(next.x - previous.x) < near && std::abs(next.y - previous.y) < near) continue;
    if (joined) {
      device.line(previous, next);
      drawn = true;
    }
    previous = next;
    joined = true;
  }
  if (closed && points.size() > 2) {
    if (joined && drawable(first)) device.line(previous, first);
  } else if (!drawn && drawable(first)) {
    device.line(first, first);
  }
}

void RenderPen::extruded_path(std::span<const Vector3> points, bool closed, Vector3 offset,
                               const Affine3& to_view, const EntityStyle& style) {
  path(points, closed, to_view, style);
  if (!(offset.x != 0.0 || offset.y != 0.0 || offset.z != 0.0) || !finite(offset)) return;
  std::vector<Vector3> top(points.begin(), points.end());
  for (Vector3& p : top) p = p + offset;
  path(top, closed, to_view, style);
  for (const Vector3& p : points) segment(p, p + offset, to_view);
}

void RenderPen::quadrilateral(const std::array<Vector3, 4>& corners, const Affine3& to_view,
                               bool filled) {
  if (!filled) {
    for (std::size_t i = 0; i < 4; ++i) segment(corners[i], corners[(i + 1) % 4], to_view);
    return;
  }
  if (!spend_output(1)) return;
  std::array<Vector2, 4> projected;
  for (std::size_t i = 0; i < 4; ++i) {
    projected[i] = to_view.apply_xy(corners[i]);
    if (!drawable(projected[i])) return;
  }
  device_->fill_quadrilateral(projected);
}

int RenderPen::arc_steps(double radius, double sweep, const Affine3& to_view) const {
  const double turns = std::min(1.0, std::abs(sweep) / (2 * kPi));
  const double step = step_;
  int per_circle = kStepsPerCircleWithoutDevice;
  if (step > 0.0) {
    const double stretch = std::max(stretch_of(to_view), 1e-300);
    const double tolerance = 0.5 * step / stretch;  // half a device step, in our units
    if (radius <= tolerance) {
      per_circle = 4;
    } else {
      // Steps short enough that the chords stay within the tolerance of the
      // curve; a circle of a few pixels needs only a few.
      // The chord of angle a strays r (1 - cos(a / 2)) from the arc, about
      // r a^2 / 8, so a = sqrt(8 tolerance / r) (a little short of the exact
      // angle, which errs on the fine side).
      const double angle = std::sqrt(8.0 * tolerance / radius);
      per_circle = angle > 0.0 ? static_cast<int>(std::min<double>(kMostStepsPerCircle, std::ceil(2 * kPi / angle)))
                               : kMostStepsPerCircle;
      per_circle = std::max(per_circle, radius < 4 * tolerance ? 4 : 8);
    }
  }
  return std::max(1, static_cast<int>(std::ceil(per_circle * turns)));
}

void RenderPen::arc_points(Vector3 centre, double radius, double start, double sweep,
                            const Affine3& to_view, std::vector<Vector3>& points) const {
  const int steps = arc_steps(radius, sweep, to_view);
  // Step round by turning the radius vector: one sine and cosine per arc,
  // and for whole circles one per number of steps in the draw.
  double step_cos;
  double step_sin;
  const bool whole = std::abs(sweep) == 2 * kPi;
  if (whole && sweep > 0.0 && steps <= kMostStepsPerCircle) {
    if (turn_steps_.size() <= static_cast<std::size_t>(steps)) turn_steps_.resize(static_cast<std::size_t>(steps) + 1);
    auto& turn = turn_steps_[static_cast<std::size_t>(steps)];
    if (!turn.known) turn = {std::cos(sweep / steps), std::sin(sweep / steps), true};
    step_cos = turn.cosine;
    step_sin = turn.sine;
  } else {
    step_cos = std::cos(sweep / steps);
    step_sin = std::sin(sweep / steps);
  }
  double x = start == 0.0 ? radius : radius * std::cos(start);
  double y = start == 0.0 ? 0.0 : radius * std::sin(start);
  const std::size_t first = points.size();
  for (int i = 0; i < steps; ++i) {
    points.push_back({centre.x + x, centre.y + y, centre.z});
    const double next_x = x * step_cos - y * step_sin;
    y = x * step_sin + y * step_cos;
    x = next_x;
  }
  // The end lands exactly where it should, without the steps' rounding.
  if (whole) {
    const Vector3 start_point = points[first];
    points.push_back(start_point);
  } else {
    points.push_back({centre.x + radius * std::cos(start + sweep), centre.y + radius * std::sin(start + sweep),
                      centre.z});
  }
}

bool RenderPen::device_arc(Vector3 centre, double radius, double start, double sweep,
                           const Affine3& to_view, const EntityStyle& style) {
  if (style.pattern != nullptr || step_ <= 0.0) return false;
  if (result_.outputs >= limits_.output_budget) return false;  // the divided arc meets the end
  // Only an arc seen square-on stays circular: the map of its plane's x and
  // y axes must be a turn and a uniform scale (a mirror reverses it).
  const Vector2 c = to_view.apply_xy(centre);
  const Vector2 ex = to_view.apply_xy(centre + Vector3{radius, 0, 0}) - c;
  const Vector2 ey = to_view.apply_xy(centre + Vector3{0, radius, 0}) - c;
  const double rx = length(ex);
  const double ry = length(ey);
  constexpr double kSquare = 1e-9;
  if (!(rx > 0.0) || !std::isfinite(rx) || std::abs(rx - ry) > kSquare * rx ||
      std::abs(ex.x * ey.x + ex.y * ey.y) > kSquare * rx * ry) {
    return false;
  }
  if (!drawable(c + Vector2{rx, rx}) || !drawable(c - Vector2{rx, rx})) return false;
  const Vector2 first = to_view.apply_xy(centre + Vector3{radius * std::cos(start), radius * std::sin(start), 0}) - c;
  const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0.0;
  double view_start = std::atan2(first.y, first.x);
  if (mirrored) view_start -= sweep;
  set_colour(style.colour);
  if (!device_->arc(ViewArc{c, rx, view_start, sweep})) return false;
  spend_output(1);
  return true;
}

bool RenderPen::outside_view(Vector3 centre, double radius, const Affine3& to_view) const {
  if (step_ <= 0.0) return false;  // collecting bounds
  const Vector3 c = to_view.apply(centre);
  const double reach = radius * stretch_of(to_view);
  return c.x + reach < extent_.xmin || c.x - reach > extent_.xmin + extent_.width ||
         c.y + reach < extent_.ymin || c.y - reach > extent_.ymin + extent_.height;
}

}  // namespace tessary::drawing
