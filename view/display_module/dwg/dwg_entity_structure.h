// Type-specific data of the entities that build structure: BLOCK, INSERT,
// POLYLINE, VERTEX, DIMENSION and VIEWPORT.
#pragma once

#include <string>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

// The BLOCK entity that opens a definition.
struct BlockStart {
  Point2 base;
  std::string xref_path;
  std::string name;
};

template <class Io>
void visit_block_start(Io& io, BlockStart& start) {
  io.value(start.base);
  io.option(0x02, start.xref_path, std::string{});
  io.option(0x04, start.name, std::string{});
}

template <class Io>
void visit_insert(Io& io, Insert& insert, Point3& extrusion) {
  io.value(insert.block);
  io.value(insert.insertion);
  io.option(0x01, insert.scale.x, 1.0);
  io.option(0x02, insert.scale.y, 1.0);
  io.option(0x04, insert.rotation, 0.0);
  io.option(0x08, insert.scale.z, 1.0);
  io.option(0x10, insert.columns, 1);
  io.option(0x20, insert.rows, 1);
  io.option(0x40, insert.column_spacing, 0.0);
  io.option(0x80, insert.row_spacing, 0.0);
  io.option(0x100, extrusion, default_extrusion);
}

template <class Io>
void visit_polyline(Io& io, Polyline& polyline, Point3& extrusion) {
  io.option(0x01, polyline.flags, 0);
  io.option(0x02, polyline.start_width, 0.0);
  io.option(0x04, polyline.end_width, 0.0);
  io.option(0x08, extrusion, default_extrusion);
  io.option(0x10, polyline.m_count, 0);
  io.option(0x20, polyline.n_count, 0);
  io.option(0x40, polyline.m_density, 0);
  io.option(0x80, polyline.n_density, 0);
  io.option(0x100, polyline.curve_type, 0);
}

// The vertex's z is the entity elevation; the caller moves it.
template <class Io>
void visit_vertex(Io& io, Vertex& vertex) {
  if constexpr (Io::reading) {
    vertex.has_point = !io.has(0x4000);
  } else {
    if (!vertex.has_point) io.set_option(0x4000);
  }
  if (vertex.has_point) {
    Point2 point{vertex.point.x, vertex.point.y};
    io.value(point);
    vertex.point.x = point.x;
    vertex.point.y = point.y;
  }
  io.option(0x01, vertex.start_width, 0.0);
  io.option(0x02, vertex.end_width, 0.0);
  io.option(0x04, vertex.bulge, 0.0);
  io.option(0x08, vertex.flags, 0);
  io.option(0x10, vertex.tangent, 0.0);
  io.option(0x20, vertex.face[0], 0);
  io.option(0x40, vertex.face[1], 0);
  io.option(0x80, vertex.face[2], 0);
  io.option(0x100, vertex.face[3], 0);
}

template <class Io>
void visit_dimension(Io& io, Dimension& dimension, Point3& extrusion) {
  const bool three_d = io.version() >= Version::ac1006;
  io.value(dimension.block);
  io.point(dimension.definition_point, three_d);
  io.value(dimension.text_middle);
  io.option(0x01, dimension.clone_insertion, Point2{});
  io.option(0x02, dimension.type, 0);
  io.option(0x04, dimension.text, std::string{});
  io.option_point(0x08, dimension.point13, three_d, Point3{});
  io.option_point(0x10, dimension.point14, three_d, Point3{});
  io.option_point(0x20, dimension.point15, three_d, Point3{});
  io.option(0x40, dimension.point16, Point2{});
  io.option(0x80, dimension.leader_length, 0.0);
  io.option(0x100, dimension.angle, 0.0);
  io.option(0x200, dimension.extension_angle, 0.0);
  io.option(0x400, dimension.text_rotation, 0.0);
  io.option(0x4000, extrusion, default_extrusion);
  io.option(0x8000, dimension.style, 0);
}

template <class Io>
void visit_viewport(Io& io, Viewport& viewport) {
  io.value(viewport.center);
  io.value(viewport.width);
  io.value(viewport.height);
  io.value(viewport.id);
}

}  // namespace tessary::dwg
