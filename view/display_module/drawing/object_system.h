// An entity's object coordinate system: how its own coordinates (those of
// circles, arcs, texts, inserts, flat polylines) lie in the world.
#pragma once

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

// The object coordinate system of an extrusion direction (AutoCAD's
// arbitrary-axis rule), as a map from object to world coordinates.
Affine3 object_to_world(dwg::Point3 extrusion);

inline Vector3 to_vector(dwg::Point3 p) { return {p.x, p.y, p.z}; }

// `world` followed by the entity's object coordinate system, if it has one.
inline Affine3 with_object_system(const Affine3& world, const dwg::EntityList& list, const dwg::Entity& e) {
  return e.extrusion == dwg::no_extrusion ? world : world * object_to_world(list.extrusion_of(e));
}

}  // namespace tessary::drawing
