// The geometry of circles and arcs: divided as finely as the device shows
// them, left out when wholly outside the view.
#pragma once

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/entity_style.h"
#include "view/display_module/drawing/render_geometry.h"
#include "view/display_module/drawing/render_pen.h"

namespace tessary::drawing {

// Entity `e` of `list` through `world` (world to view).
void draw_circle(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                 const Affine3& world);
void draw_arc(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
              const Affine3& world);

}  // namespace tessary::drawing
