// Type-specific data of the plain geometric entities: LINE, POINT, CIRCLE,
// ARC, TRACE, SOLID, 3DLINE and 3DFACE.
#pragma once

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

template <class Io>
void visit_line(Io& io, Line& line, Point3& extrusion) {
  const bool three_d = io.version() >= Version::ac1006 && !io.flat_points();
  io.point(line.start, three_d);
  io.point(line.end, three_d);
  io.option(0x01, extrusion, default_extrusion);
}

// 3DLINE: before AC1006 each end is 3D when its option bit is set; from
// AC1006 on it is laid out as LINE.
template <class Io>
void visit_line3d(Io& io, Line& line, Point3& extrusion) {
  if (io.version() >= Version::ac1006) {
    visit_line(io, line, extrusion);
    return;
  }
  io.point(line.start, io.has(0x01));
  io.point(line.end, io.has(0x02));
}

template <class Io>
void visit_point(Io& io, PointEntity& point, Point3& extrusion) {
  io.value(point.position.x);
  io.value(point.position.y);
  if (io.version() >= Version::ac1006 && !io.flat_points()) io.value(point.position.z);
  io.option(0x01, extrusion, default_extrusion);
  io.option(0x02, point.x_axis_angle, 0.0);
}

template <class Io>
void visit_circle(Io& io, Circle& circle, Point3& extrusion, double& elevation) {
  io.value(circle.center);
  io.value(circle.radius);
  io.option(0x01, extrusion, default_extrusion);
  if constexpr (Io::reading) io.option(0x02, elevation, 0.0);
}

template <class Io>
void visit_arc(Io& io, Arc& arc, Point3& extrusion, double& elevation) {
  io.value(arc.center);
  io.value(arc.radius);
  io.value(arc.start_angle);
  io.value(arc.end_angle);
  io.option(0x01, extrusion, default_extrusion);
  if constexpr (Io::reading) io.option(0x02, elevation, 0.0);
}

// TRACE and SOLID.
template <class Io>
void visit_quad(Io& io, Quad& quad, Point3& extrusion, double& elevation) {
  for (auto& corner : quad.corners) io.value(corner);
  io.option(0x01, extrusion, default_extrusion);
  if constexpr (Io::reading) io.option(0x02, elevation, 0.0);
}

template <class Io>
void visit_face3d(Io& io, Face3d& face) {
  if (io.version() < Version::ac1006) {
    for (std::size_t i = 0; i < 4; ++i) io.point(face.corners[i], io.has(static_cast<std::uint16_t>(1u << i)));
    return;
  }
  const bool three_d = !io.flat_points();
  for (auto& corner : face.corners) io.point(corner, three_d);
  io.option(0x01, face.invisible_edges, 0);
}

}  // namespace tessary::dwg
