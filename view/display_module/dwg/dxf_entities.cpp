// The BLOCKS and ENTITIES sections. Entities whose points the model keeps
// in 2D carry the entity's elevation as the z of those points, as
// Release 12 writes them; 3DLINE is written as LINE, which took its place
// in Release 11. An INSERT or DIMENSION that names no live block cannot be
// written (no DXF reader could resolve it) and is left out, as are ATTRIBs
// that follow no INSERT. A SHAPE is named from its shape file when the
// caller can read it, else by its number.
#include "view/display_module/dwg/dxf_sections.h"
#include "view/display_module/dwg/dxf_writer.h"

namespace tessary::dwg {
namespace {

class EntityWriter {
 public:
  EntityWriter(DxfGroups& out, const EntityList& list, const DxfNames& names)
      : out_(out), list_(list), names_(names) {}

  void write_all();

 private:
  void start(std::string_view type, const Entity& entity);
  void start_structure(std::string_view type, const Entity& owner);
  void extrusion(const Entity& entity);
  void text_fields(const TextData& text, double z);
  void text_options(const TextData& text, double z, int vertical_code);
  void style(std::uint8_t index);
  // Writes one entity; false when it has to be left out.
  bool write(const Entity& entity);
  void write_vertices(const Entity& owner, const Polyline& polyline);
  void write_viewport_view(const Viewport& viewport);

  DxfGroups& out_;
  const EntityList& list_;
  const DxfNames& names_;
  int viewports_ = 0;
};

void EntityWriter::start(std::string_view type, const Entity& entity) {
  out_.start(type);
  if (entity.paper_space()) out_.integer(67, 1);
  out_.text(8, names_.layer(entity.layer));
  if (entity.linetype != linetype_by_layer) {
    const std::string_view linetype = names_.linetype(entity.linetype);
    if (!linetype.empty()) out_.text(6, linetype);
  }
  if (entity.colour != colour_by_layer) out_.integer(62, entity.colour);
  if (entity.thickness != 0.0) out_.real(39, entity.thickness);
}

// VERTEX and SEQEND records: on their owner's layer and space.
void EntityWriter::start_structure(std::string_view type, const Entity& owner) {
  out_.start(type);
  if (owner.paper_space()) out_.integer(67, 1);
  out_.text(8, names_.layer(owner.layer));
}

void EntityWriter::extrusion(const Entity& entity) {
  const Point3 direction = list_.extrusion_of(entity);
  if (direction != default_extrusion) out_.point(210, direction);
}

void EntityWriter::style(std::uint8_t index) {
  const std::string_view name = names_.style(index);
  if (!name.empty()) out_.text(7, name);
}

void EntityWriter::text_fields(const TextData& text, double z) {
  out_.point(10, text.insertion, z);
  out_.real(40, text.height);
  out_.text(1, text.value);
}

void EntityWriter::text_options(const TextData& text, double z, int vertical_code) {
  if (text.rotation != 0.0) out_.real(50, to_dxf_degrees(text.rotation));
  if (text.width_factor != 1.0) out_.real(41, text.width_factor);
  if (text.oblique_angle != 0.0) out_.real(51, to_dxf_degrees(text.oblique_angle));
  style(text.style);
  if (text.generation != 0) out_.integer(71, text.generation);
  if (text.horizontal != HorizontalAlignment::left) out_.integer(72, static_cast<long>(text.horizontal));
  if (text.horizontal != HorizontalAlignment::left || text.vertical != VerticalAlignment::baseline ||
      text.alignment_point != Point2{})
    out_.point(11, text.alignment_point, z);
  if (text.vertical != VerticalAlignment::baseline) out_.integer(vertical_code, static_cast<long>(text.vertical));
}

void EntityWriter::write_vertices(const Entity& owner, const Polyline& polyline) {
  for (std::uint32_t v = 0; v < polyline.vertex_count; ++v) {
    const std::size_t at = std::size_t{polyline.first_vertex} + v;
    if (at >= list_.vertices.size()) break;
    const Vertex& vertex = list_.vertices[at];
    start_structure("VERTEX", owner);
    out_.point(10, vertex.point);
    if (vertex.start_width != 0.0) out_.real(40, vertex.start_width);
    if (vertex.end_width != 0.0) out_.real(41, vertex.end_width);
    if (vertex.bulge != 0.0) out_.real(42, vertex.bulge);
    if (vertex.flags != 0) out_.integer(70, vertex.flags);
    if (vertex.tangent != 0.0) out_.real(50, to_dxf_degrees(vertex.tangent));
    for (int i = 0; i < 4; ++i)
      if (vertex.face[static_cast<std::size_t>(i)] != 0) out_.integer(71 + i, vertex.face[static_cast<std::size_t>(i)]);
  }
  start_structure("SEQEND", owner);
}

// The view a paper-space viewport shows, as the extended data of the
// application ACAD that Release 12 keeps it in. A viewport read without
// one gets the model's default view.
void EntityWriter::write_viewport_view(const Viewport& v) {
  out_.text(1001, "ACAD");
  out_.text(1000, "MVIEW");
  out_.text(1002, "{");
  out_.integer(1070, 16);
  out_.point(1010, v.view_target);
  out_.point(1010, v.view_direction);
  out_.real(1040, to_dxf_degrees(v.view_twist));
  out_.real(1040, v.view_height);
  out_.real(1040, v.view_center.x);
  out_.real(1040, v.view_center.y);
  out_.real(1040, v.lens_length);
  out_.real(1040, v.front_clip);
  out_.real(1040, v.back_clip);
  out_.integer(1070, v.view_mode);
  // Circle zoom, fast zoom, UCS icon, snap, grid, snap style and isopair,
  // snap angle, base and spacing, grid spacing and hidden-line plotting:
  // the model keeps none of them, so they are the defaults.
  for (const long mode : {100L, 1L, 0L, 0L, 0L, 0L, 0L}) out_.integer(1070, mode);
  for (const double value : {0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0}) out_.real(1040, value);
  out_.integer(1070, 0);
  out_.text(1002, "{");
  for (const std::int16_t layer : v.frozen_layers) out_.text(1003, names_.layer(layer));
  out_.text(1002, "}");
  out_.text(1002, "}");
}

bool EntityWriter::write(const Entity& entity) {
  const std::uint32_t i = entity.index;
  const double z = entity.elevation;
  switch (entity.type) {
    case EntityType::line:
    case EntityType::line3d: {
      if (i >= list_.lines.size()) return false;
      start("LINE", entity);
      out_.point(10, list_.lines[i].start);
      out_.point(11, list_.lines[i].end);
      break;
    }
    case EntityType::point: {
      if (i >= list_.points.size()) return false;
      start("POINT", entity);
      out_.point(10, list_.points[i].position);
      if (list_.points[i].x_axis_angle != 0.0) out_.real(50, to_dxf_degrees(list_.points[i].x_axis_angle));
      break;
    }
    case EntityType::circle: {
      if (i >= list_.circles.size()) return false;
      start("CIRCLE", entity);
      out_.point(10, list_.circles[i].center, z);
      out_.real(40, list_.circles[i].radius);
      break;
    }
    case EntityType::arc: {
      if (i >= list_.arcs.size()) return false;
      const Arc& arc = list_.arcs[i];
      start("ARC", entity);
      out_.point(10, arc.center, z);
      out_.real(40, arc.radius);
      out_.real(50, to_dxf_degrees(arc.start_angle));
      out_.real(51, to_dxf_degrees(arc.end_angle));
      break;
    }
    case EntityType::trace:
    case EntityType::solid: {
      if (i >= list_.quads.size()) return false;
      start(entity.type == EntityType::trace ? "TRACE" : "SOLID", entity);
      for (int c = 0; c < 4; ++c) out_.point(10 + c, list_.quads[i].corners[static_cast<std::size_t>(c)], z);
      break;
    }
    case EntityType::shape: {
      if (i >= list_.shapes.size()) return false;
      const Shape& shape = list_.shapes[i];
      start("SHAPE", entity);
      out_.point(10, shape.insertion, z);
      out_.real(40, shape.size);
      out_.text(2, names_.shape(shape));
      if (shape.rotation != 0.0) out_.real(50, to_dxf_degrees(shape.rotation));
      if (shape.width_factor != 1.0) out_.real(41, shape.width_factor);
      if (shape.oblique_angle != 0.0) out_.real(51, to_dxf_degrees(shape.oblique_angle));
      break;
    }
    case EntityType::text: {
      if (i >= list_.texts.size()) return false;
      start("TEXT", entity);
      text_fields(list_.texts[i], z);
      text_options(list_.texts[i], z, 73);
      break;
    }
    case EntityType::attribute_definition: {
      if (i >= list_.attribute_definitions.size()) return false;
      const AttributeDefinition& definition = list_.attribute_definitions[i];
      start("ATTDEF", entity);
      text_fields(definition.text, z);
      out_.text(3, definition.prompt);
      out_.text(2, definition.tag);
      out_.integer(70, definition.flags);
      text_options(definition.text, z, 74);
      break;
    }
    case EntityType::attribute: {
      if (i >= list_.attributes.size()) return false;
      const Attribute& attribute = list_.attributes[i];
      start("ATTRIB", entity);
      text_fields(attribute.text, z);
      out_.text(2, attribute.tag);
      out_.integer(70, attribute.flags);
      text_options(attribute.text, z, 74);
      break;
    }
    case EntityType::insert: {
      if (i >= list_.inserts.size()) return false;
      const Insert& insert = list_.inserts[i];
      const std::string_view block = names_.block(insert.block);
      if (block.empty()) return false;
      start("INSERT", entity);
      if (insert.attribute_count > 0) out_.integer(66, 1);
      out_.text(2, block);
      out_.point(10, insert.insertion, z);
      if (insert.scale.x != 1.0) out_.real(41, insert.scale.x);
      if (insert.scale.y != 1.0) out_.real(42, insert.scale.y);
      if (insert.scale.z != 1.0) out_.real(43, insert.scale.z);
      if (insert.rotation != 0.0) out_.real(50, to_dxf_degrees(insert.rotation));
      if (insert.columns != 1) out_.integer(70, insert.columns);
      if (insert.rows != 1) out_.integer(71, insert.rows);
      if (insert.column_spacing != 0.0) out_.real(44, insert.column_spacing);
      if (insert.row_spacing != 0.0) out_.real(45, insert.row_spacing);
      break;
    }
    case EntityType::polyline: {
      if (i >= list_.polylines.size()) return false;
      const Polyline& polyline = list_.polylines[i];
      start("POLYLINE", entity);
      out_.integer(66, 1);
      out_.point(10, Point2{}, z);
      if (polyline.flags != 0) out_.integer(70, polyline.flags);
      if (polyline.start_width != 0.0) out_.real(40, polyline.start_width);
      if (polyline.end_width != 0.0) out_.real(41, polyline.end_width);
      if (polyline.m_count != 0) out_.integer(71, polyline.m_count);
      if (polyline.n_count != 0) out_.integer(72, polyline.n_count);
      if (polyline.m_density != 0) out_.integer(73, polyline.m_density);
      if (polyline.n_density != 0) out_.integer(74, polyline.n_density);
      if (polyline.curve_type != 0) out_.integer(75, polyline.curve_type);
      extrusion(entity);
      write_vertices(entity, polyline);
      return true;
    }
    case EntityType::face3d: {
      if (i >= list_.faces.size()) return false;
      start("3DFACE", entity);
      for (int c = 0; c < 4; ++c) out_.point(10 + c, list_.faces[i].corners[static_cast<std::size_t>(c)]);
      if (list_.faces[i].invisible_edges != 0) out_.integer(70, list_.faces[i].invisible_edges);
      break;
    }
    case EntityType::dimension: {
      if (i >= list_.dimensions.size()) return false;
      const Dimension& d = list_.dimensions[i];
      const std::string_view block = names_.block(d.block);
      if (block.empty()) return false;
      start("DIMENSION", entity);
      out_.text(2, block);
      out_.point(10, d.definition_point);
      out_.point(11, d.text_middle, z);
      if (d.clone_insertion != Point2{}) out_.point(12, d.clone_insertion, z);
      out_.integer(70, d.type);
      out_.text(1, d.text);
      out_.point(13, d.point13);
      out_.point(14, d.point14);
      out_.point(15, d.point15);
      if (d.point16 != Point2{}) out_.point(16, d.point16, z);
      if (d.leader_length != 0.0) out_.real(40, d.leader_length);
      if (d.angle != 0.0) out_.real(50, to_dxf_degrees(d.angle));
      if (d.extension_angle != 0.0) out_.real(52, to_dxf_degrees(d.extension_angle));
      if (d.text_rotation != 0.0) out_.real(53, to_dxf_degrees(d.text_rotation));
      const std::string_view dimstyle = names_.dimstyle(d.style);
      if (!dimstyle.empty()) out_.text(3, dimstyle);
      break;
    }
    case EntityType::viewport: {
      if (i >= list_.viewports.size()) return false;
      const Viewport& viewport = list_.viewports[i];
      start("VIEWPORT", entity);
      out_.point(10, viewport.center);
      out_.real(40, viewport.width);
      out_.real(41, viewport.height);
      out_.integer(68, ++viewports_);
      out_.integer(69, viewport.id);
      write_viewport_view(viewport);  // readers expect it on every viewport
      return true;
    }
    default:
      return false;  // BLOCK, ENDBLK, VERTEX, SEQEND are written by their owners
  }
  extrusion(entity);
  return true;
}

void EntityWriter::write_all() {
  const auto& entities = list_.entities;
  for (std::size_t n = 0; n < entities.size(); ++n) {
    const Entity& entity = entities[n];
    if (entity.deleted() || entity.type == EntityType::attribute) continue;
    if (!write(entity)) {
      // An INSERT that could not be written takes its attributes along.
      if (entity.type == EntityType::insert && entity.index < list_.inserts.size())
        while (n + 1 < entities.size() && entities[n + 1].type == EntityType::attribute) ++n;
      continue;
    }
    if (entity.type != EntityType::insert || list_.inserts[entity.index].attribute_count == 0) continue;
    const std::uint32_t count = list_.inserts[entity.index].attribute_count;
    for (std::uint32_t written = 0; written < count && n + 1 < entities.size() &&
                                    entities[n + 1].type == EntityType::attribute;
         ++written) {
      ++n;
      if (!entities[n].deleted()) write(entities[n]);
    }
    start_structure("SEQEND", entity);
  }
}

}  // namespace

void write_dxf_entity_list(DxfGroups& out, const EntityList& list, const DxfNames& names) {
  EntityWriter(out, list, names).write_all();
}

void write_dxf_blocks(DxfGroups& out, const Drawing& drawing, const DxfNames& names) {
  out.start("SECTION");
  out.text(2, "BLOCKS");
  for (std::size_t b = 0; b < drawing.blocks.size(); ++b) {
    const Block& block = drawing.blocks[b];
    if (block.flags & table_flag_deleted) continue;
    const std::string_view name = names.block(static_cast<std::int16_t>(b));
    out.start("BLOCK");
    out.text(8, names.layer(block.block_layer));
    out.text(2, name);
    out.integer(70, block.flags);
    out.point(10, block.base);
    out.text(3, name);
    if (block.flags & block_flag_external_reference) out.text(1, block.xref_path);
    write_dxf_entity_list(out, block.entities, names);
    out.start("ENDBLK");
    out.text(8, names.layer(block.block_layer));
  }
  out.start("ENDSEC");
}

void write_dxf_entities(DxfGroups& out, const Drawing& drawing, const DxfNames& names) {
  out.start("SECTION");
  out.text(2, "ENTITIES");
  write_dxf_entity_list(out, drawing.entities, names);
  out.start("ENDSEC");
}

}  // namespace tessary::dwg
