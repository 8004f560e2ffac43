// The geometry of polylines: flat ones with bulges (arcs) and widths (filled
// or outlined pieces, mitred at their corners), 3D polylines, meshes and
// polyface meshes.
#pragma once

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/entity_style.h"
#include "view/display_module/drawing/render_geometry.h"
#include "view/display_module/drawing/render_pen.h"

namespace tessary::drawing {

// Polyline entity `e` of `list` with its vertices, through `world` (world
// to view); wide pieces `filled` or outlined.
void draw_polyline(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                   const Affine3& world, bool filled);

}  // namespace tessary::drawing
