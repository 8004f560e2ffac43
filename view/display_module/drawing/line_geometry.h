// The geometry of the straight entities: lines (2D and 3D), points, traces
// and solids, 3D faces and the frames of paper-space viewports.
#pragma once

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/entity_style.h"
#include "view/display_module/drawing/render_geometry.h"
#include "view/display_module/drawing/render_pen.h"

namespace tessary::drawing {

// Each draws entity `e` of `list` through `m` (world to view; the entity's
// own coordinate system is added where it has one).
void draw_line(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
               const Affine3& m);
// The point's mark as PDMODE and PDSIZE of `header` say.
void draw_point(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                const Affine3& m, const dwg::Header& header);
// A trace or a solid, `filled` or outlined.
void draw_quad(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
               const Affine3& m, bool filled);
void draw_face(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
               const Affine3& m);
void draw_viewport_frame(RenderPen& pen, const dwg::Viewport& viewport, const EntityStyle& s, const Affine3& m);

}  // namespace tessary::drawing
