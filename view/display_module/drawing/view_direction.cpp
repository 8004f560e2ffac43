#include "view/display_module/drawing/view_direction.h"

#include <cmath>

namespace tessary::drawing {

ViewProjection::ViewProjection(Vector3 direction) {
  const Vector3 unit = normalised(direction);
  if (unit == Vector3{}) return;  // plan view
  direction_ = direction;
  z_axis_ = unit;
  // Looking straight down (or up) the z axis: x stays x.
  if (std::abs(unit.x) < 1e-12 && std::abs(unit.y) < 1e-12) {
    plan_ = unit.z > 0;
    x_axis_ = {1, 0, 0};
    y_axis_ = normalised(cross(unit, x_axis_));
    return;
  }
  plan_ = false;
  x_axis_ = normalised(cross(Vector3{0, 0, 1}, unit));
  y_axis_ = normalised(cross(unit, x_axis_));
}

Affine3 ViewProjection::as_affine() const {
  Affine3 a;
  const Vector3 rows[3] = {x_axis_, y_axis_, z_axis_};
  for (int row = 0; row < 3; ++row) {
    a.m[row][0] = rows[row].x;
    a.m[row][1] = rows[row].y;
    a.m[row][2] = rows[row].z;
    a.m[row][3] = 0.0;
  }
  return a;
}

}  // namespace tessary::drawing
