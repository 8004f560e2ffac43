// Parallel projection for a view point (a viewing direction, as AutoCAD's
// VPOINT gives it): the drawing is seen from the direction's side, world z
// pointing up on screen where it can. The plan view (0, 0, 1) maps world x, y
// to the view plane unchanged.
#pragma once

#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

class ViewProjection {
 public:
  // A zero or non-finite direction gives the plan view.
  explicit ViewProjection(Vector3 direction = {0, 0, 1});

  Vector3 direction() const { return direction_; }
  bool is_plan() const { return plan_; }
  Vector2 project(Vector3 world) const {
    if (plan_) return {world.x, world.y};
    return {dot(world, x_axis_), dot(world, y_axis_)};
  }
  // The projection as an affine map whose x, y are view-plane coordinates and
  // whose z is the depth towards the viewer.
  Affine3 as_affine() const;

 private:
  Vector3 direction_{0, 0, 1};
  Vector3 x_axis_{1, 0, 0};
  Vector3 y_axis_{0, 1, 0};
  Vector3 z_axis_{0, 0, 1};
  bool plan_ = true;
};

}  // namespace tessary::drawing
