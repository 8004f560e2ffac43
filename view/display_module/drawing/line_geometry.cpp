#include "view/display_module/drawing/line_geometry.h"

#include <array>
#include <cmath>
#include <vector>

#include "view/display_module/drawing/object_system.h"

namespace tessary::drawing {
namespace {

bool finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

void draw_line(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
               const Affine3& m) {
  if (e.index >= list.lines.size()) return;
  const dwg::Line& line = list.lines[e.index];
  const Vector3 points[2] = {to_vector(line.start), to_vector(line.end)};
  if (e.thickness == 0.0) {
    pen.path(points, false, m, s);
    return;
  }
  // Line ends are in world coordinates; the thickness runs along the extrusion.
  const Vector3 offset = normalised(to_vector(list.extrusion_of(e))) * e.thickness;
  pen.extruded_path(points, false, offset, m, s);
}

void draw_point(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                const Affine3& m, const dwg::Header& header) {
  if (e.index >= list.points.size()) return;
  const Vector3 p = to_vector(list.points[e.index].position);
  pen.set_colour(s.colour);
  const Vector3 offset = normalised(to_vector(list.extrusion_of(e))) * e.thickness;
  if (e.thickness != 0.0 && finite(offset)) pen.segment(p, p + offset, m);
  const int mode = header.point_mode;
  double size = header.point_size;
  const double stretch = std::max(pen.stretch_of(m), 1e-300);
  if (!std::isfinite(size) || size == 0.0) {
    size = 0.05 * pen.extent().height / stretch;
  } else if (size < 0.0) {
    size = -size / 100.0 * pen.extent().height / stretch;
  }
  const double h = size / 2.0;
  switch (mode & 0x07) {
    case 0: pen.segment(p, p, m); break;
    case 1: break;
    case 2:
      pen.segment(p - Vector3{h, 0, 0}, p + Vector3{h, 0, 0}, m);
      pen.segment(p - Vector3{0, h, 0}, p + Vector3{0, h, 0}, m);
      break;
    case 3:
      pen.segment(p - Vector3{h, h, 0}, p + Vector3{h, h, 0}, m);
      pen.segment(p + Vector3{-h, h, 0}, p + Vector3{h, -h, 0}, m);
      break;
    default: pen.segment(p, p + Vector3{0, h, 0}, m); break;
  }
  if ((mode & 0x20) != 0) {
    std::vector<Vector3> circle;
    pen.arc_points(p, h, 0.0, 2 * kPi, m, circle);
    pen.path(circle, false, m, s.continuous());
  }
  if ((mode & 0x40) != 0) {
    const std::array<Vector3, 4> square = {p + Vector3{-h, -h, 0}, p + Vector3{h, -h, 0},
                                           p + Vector3{h, h, 0}, p + Vector3{-h, h, 0}};
    pen.quadrilateral(square, m, false);
  }
}

void draw_quad(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
               const Affine3& world, bool filled) {
  if (e.index >= list.quads.size()) return;
  const dwg::Quad& quad = list.quads[e.index];
  const Affine3 m = with_object_system(world, list, e);
  // The outline runs through corners 1, 2, 4, 3.
  std::array<Vector3, 4> corners;
  const int order[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    const dwg::Point2& c = quad.corners[static_cast<std::size_t>(order[i])];
    corners[static_cast<std::size_t>(i)] = {c.x, c.y, e.elevation};
  }
  pen.set_colour(s.colour);
  pen.quadrilateral(corners, m, filled);
  if (e.thickness != 0.0 && std::isfinite(e.thickness)) {
    std::array<Vector3, 4> top = corners;
    for (Vector3& c : top) c.z += e.thickness;
    pen.quadrilateral(top, m, filled);
    for (const Vector3& c : corners) pen.segment(c, c + Vector3{0, 0, e.thickness}, m);
  }
}

void draw_face(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
               const Affine3& m) {
  if (e.index >= list.faces.size()) return;
  const dwg::Face3d& face = list.faces[e.index];
  pen.set_colour(s.colour);
  for (std::size_t i = 0; i < 4; ++i) {
    if ((face.invisible_edges & (1u << i)) != 0) continue;
    const Vector3 a = to_vector(face.corners[i]);
    const Vector3 b = to_vector(face.corners[(i + 1) % 4]);
    if (a == b && i != 0) continue;  // the closing edge of a triangle
    pen.segment(a, b, m);
  }
}

void draw_viewport_frame(RenderPen& pen, const dwg::Viewport& viewport, const EntityStyle& s, const Affine3& m) {
  const Vector3 c = to_vector(viewport.center);
  const double w = viewport.width / 2.0;
  const double h = viewport.height / 2.0;
  const Vector3 corners[4] = {c + Vector3{-w, -h, 0}, c + Vector3{w, -h, 0}, c + Vector3{w, h, 0},
                              c + Vector3{-w, h, 0}};
  pen.path(corners, true, m, s.continuous());
}

}  // namespace tessary::drawing
