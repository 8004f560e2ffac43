#include "view/display_module/drawing/curve_geometry.h"

#include <cmath>
#include <vector>

#include "view/display_module/drawing/object_system.h"

namespace tessary::drawing {

void draw_circle(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                 const Affine3& world) {
  if (e.index >= list.circles.size()) return;
  const dwg::Circle& circle = list.circles[e.index];
  if (!std::isfinite(circle.radius)) return;
  const Affine3 m = with_object_system(world, list, e);
  const Vector3 centre{circle.center.x, circle.center.y, e.elevation};
  const double radius = std::abs(circle.radius);
  if (e.thickness == 0.0 && pen.outside_view(centre, radius, m)) return;
  // A circle within half a device step is a dot.
  const double step = pen.step();
  if (e.thickness == 0.0 && step > 0.0 && radius * pen.stretch_of(m) < 0.5 * step) {
    pen.set_colour(s.colour);
    pen.segment(centre, centre, m);
    return;
  }
  if (e.thickness == 0.0 && pen.device_arc(centre, radius, 0.0, 2 * kPi, m, s)) return;
  std::vector<Vector3>& points = pen.scratch_points();
  points.clear();
  pen.arc_points(centre, radius, 0.0, 2 * kPi, m, points);
  points.pop_back();  // closed: the last point is the first
  pen.extruded_path(points, true, {0, 0, e.thickness}, m, s);
}

void draw_arc(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
              const Affine3& world) {
  if (e.index >= list.arcs.size()) return;
  const dwg::Arc& arc = list.arcs[e.index];
  if (!std::isfinite(arc.radius) || !std::isfinite(arc.start_angle) || !std::isfinite(arc.end_angle)) return;
  const Affine3 m = with_object_system(world, list, e);
  const Vector3 centre{arc.center.x, arc.center.y, e.elevation};
  const double radius = std::abs(arc.radius);
  if (e.thickness == 0.0 && pen.outside_view(centre, radius, m)) return;
  double sweep = std::fmod(arc.end_angle - arc.start_angle, 2 * kPi);
  if (sweep <= 0.0) sweep += 2 * kPi;
  if (e.thickness == 0.0 && pen.device_arc(centre, radius, arc.start_angle, sweep, m, s)) return;
  std::vector<Vector3>& points = pen.scratch_points();
  points.clear();
  pen.arc_points(centre, radius, arc.start_angle, sweep, m, points);
  pen.extruded_path(points, false, {0, 0, e.thickness}, m, s);
}

}  // namespace tessary::drawing
