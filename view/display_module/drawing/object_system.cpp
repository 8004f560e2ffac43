#include "view/display_module/drawing/object_system.h"

#include <cmath>

namespace tessary::drawing {

Affine3 object_to_world(dwg::Point3 extrusion) {
  const Vector3 normal = normalised(to_vector(extrusion));
  if (normal == Vector3{} || (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0)) {
    return Affine3::identity();
  }
  constexpr double kLimit = 1.0 / 64.0;
  const Vector3 x_axis = (std::abs(normal.x) < kLimit && std::abs(normal.y) < kLimit)
                             ? normalised(cross({0, 1, 0}, normal))
                             : normalised(cross({0, 0, 1}, normal));
  const Vector3 y_axis = normalised(cross(normal, x_axis));
  return Affine3::from_axes(x_axis, y_axis, normal);
}

}  // namespace tessary::drawing
