#include "view/display_module/dwg/dwg_entity_writer.h"

#include "view/display_module/dwg/dwg_bytes.h"
#include "view/display_module/dwg/dwg_entity_fields.h"
#include "view/display_module/dwg/dwg_entity_geometry.h"
#include "view/display_module/dwg/dwg_entity_structure.h"
#include "view/display_module/dwg/dwg_entity_text.h"
#include "view/display_module/dwg/dwg_extended_data.h"
#include "view/display_module/dwg/dwg_layout.h"

namespace tessary::dwg {
namespace {

constexpr std::uint8_t flag_colour = 0x01;
constexpr std::uint8_t flag_linetype = 0x02;
constexpr std::uint8_t flag_elevation = 0x04;
constexpr std::uint8_t flag_thickness = 0x08;
constexpr std::uint8_t flag_handle = 0x20;
constexpr std::uint8_t flag_extra = 0x40;
constexpr std::uint8_t extra_extended_data = 0x02;
constexpr std::uint8_t extra_paper_space = 0x04;

struct RecordParts {
  std::uint8_t type = 0;
  std::uint8_t follow_flag = 0;  // 0x80: ATTRIBs or VERTEXes follow
  std::int16_t layer = 0;
  std::int16_t colour = colour_by_layer;
  std::int16_t linetype = linetype_by_layer;
  double elevation = 0.0;
  double thickness = 0.0;
  bool elevation_stored = true;  // false for types whose flag 0x04 means "2D"
  bool paper_space = false;
  std::uint64_t handle = 0;  // 0: none written
  std::vector<std::uint8_t> extended_data;
  std::uint16_t options = 0;
  std::vector<std::uint8_t> payload;
};

void emit(std::vector<std::uint8_t>& out, const RecordParts& parts) {
  ByteWriter w(out);
  const std::size_t start = out.size();
  std::uint8_t flags = parts.follow_flag;
  if (parts.colour != colour_by_layer) flags |= flag_colour;
  if (parts.linetype != linetype_by_layer) flags |= flag_linetype;
  if (parts.elevation_stored && parts.elevation != 0.0) flags |= flag_elevation;
  if (parts.thickness != 0.0) flags |= flag_thickness;
  if (parts.handle != 0) flags |= flag_handle;
  std::uint8_t extra = 0;
  if (!parts.extended_data.empty()) extra |= extra_extended_data;
  if (parts.paper_space) extra |= extra_paper_space;
  if (extra != 0) flags |= flag_extra;

  w.u8(parts.type);
  w.u8(flags);
  w.u16(0);  // length, patched below
  w.s16(parts.layer);
  w.u16(parts.options);
  if (flags & flag_extra) {
    w.u8(extra);
    if (extra & extra_extended_data) {
      w.u16(static_cast<std::uint16_t>(parts.extended_data.size()));
      w.bytes(parts.extended_data);
    }
  }
  if (flags & flag_colour) w.u8(static_cast<std::uint8_t>(parts.colour));
  if (flags & flag_linetype) w.s16(parts.linetype);
  if (flags & flag_elevation) w.f64(parts.elevation);
  if (flags & flag_thickness) w.f64(parts.thickness);
  if (flags & flag_handle) {
    // The handle's bytes, most significant first, without leading zeros.
    std::uint8_t length = 8;
    while (length > 1 && (parts.handle >> (8 * (length - 1))) == 0) --length;
    w.u8(length);
    for (int i = length - 1; i >= 0; --i) w.u8(static_cast<std::uint8_t>(parts.handle >> (8 * i)));
  }
  if (extra & extra_paper_space) w.s16(1);
  w.bytes(parts.payload);
  const std::size_t length = out.size() - start + 2;
  w.patch_u16(start + 2, static_cast<std::uint16_t>(length));
  w.u16(dwg_crc(std::span<const std::uint8_t>(out).subspan(start)));
}

RecordParts parts_of(const Entity& entity) {
  RecordParts parts;
  parts.type = static_cast<std::uint8_t>(entity.type);
  parts.layer = entity.layer;
  parts.colour = entity.colour;
  parts.linetype = entity.linetype;
  parts.elevation = entity.elevation;
  parts.thickness = entity.thickness;
  parts.paper_space = entity.paper_space();
  const auto type = entity.type;
  parts.elevation_stored =
      !(type == EntityType::line || type == EntityType::point || type == EntityType::line3d || type == EntityType::face3d);
  return parts;
}

// Runs `visit` over a copy of `payload` and stores the bytes and options.
template <class Payload, class Visit>
void encode(RecordParts& parts, const std::vector<Payload>& payloads, std::uint32_t index, Visit visit) {
  Payload payload = index < payloads.size() ? payloads[index] : Payload{};
  ByteWriter bytes(parts.payload);
  EntityFieldWriter io(bytes);
  visit(io, payload);
  parts.options = io.options();
}

}  // namespace

std::uint32_t EntityRecordWriter::next_address() const {
  return (address_high_ << 24) | ((section_base_ + static_cast<std::uint32_t>(out_.size())) & 0x00FFFFFFu);
}

void EntityRecordWriter::write_sequence_end(std::int16_t layer, std::uint32_t owner) {
  RecordParts parts;
  parts.type = static_cast<std::uint8_t>(EntityType::sequence_end);
  parts.layer = layer;
  ByteWriter bytes(parts.payload);
  bytes.u32(owner);
  emit(out_, parts);
}

void EntityRecordWriter::write_entity(const EntityList& list, const Entity& entity, std::uint8_t follow_flag) {
  RecordParts parts = parts_of(entity);
  parts.follow_flag = follow_flag;
  Point3 extrusion = list.extrusion_of(entity);
  const std::uint32_t i = entity.index;
  switch (entity.type) {
    case EntityType::line:
      encode(parts, list.lines, i, [&](auto& io, auto& p) { visit_line(io, p, extrusion); });
      break;
    case EntityType::line3d:
      encode(parts, list.lines, i, [&](auto& io, auto& p) { visit_line3d(io, p, extrusion); });
      break;
    case EntityType::point:
      encode(parts, list.points, i, [&](auto& io, auto& p) { visit_point(io, p, extrusion); });
      break;
    case EntityType::circle:
      encode(parts, list.circles, i, [&](auto& io, auto& p) { visit_circle(io, p, extrusion, parts.elevation); });
      break;
    case EntityType::arc:
      encode(parts, list.arcs, i, [&](auto& io, auto& p) { visit_arc(io, p, extrusion, parts.elevation); });
      break;
    case EntityType::trace:
    case EntityType::solid:
      encode(parts, list.quads, i, [&](auto& io, auto& p) { visit_quad(io, p, extrusion, parts.elevation); });
      break;
    case EntityType::face3d:
      encode(parts, list.faces, i, [&](auto& io, auto& p) { visit_face3d(io, p); });
      break;
    case EntityType::shape:
      encode(parts, list.shapes, i, [&](auto& io, auto& p) { visit_shape(io, p); });
      break;
    case EntityType::text:
      encode(parts, list.texts, i, [&](auto& io, auto& p) { visit_text(io, p, extrusion); });
      break;
    case EntityType::attribute_definition:
      encode(parts, list.attribute_definitions, i,
             [&](auto& io, auto& p) { visit_attribute_definition(io, p, extrusion); });
      break;
    case EntityType::attribute:
      encode(parts, list.attributes, i, [&](auto& io, auto& p) { visit_attribute(io, p, extrusion); });
      break;
    case EntityType::insert:
      encode(parts, list.inserts, i, [&](auto& io, auto& p) { visit_insert(io, p, extrusion); });
      if (i < list.insert_handles.size()) parts.handle = list.insert_handles[i];
      break;
    case EntityType::polyline:
      encode(parts, list.polylines, i, [&](auto& io, auto& p) { visit_polyline(io, p, extrusion); });
      break;
    case EntityType::dimension:
      encode(parts, list.dimensions, i, [&](auto& io, auto& p) { visit_dimension(io, p, extrusion); });
      break;
    case EntityType::viewport: {
      encode(parts, list.viewports, i, [&](auto& io, auto& p) { visit_viewport(io, p); });
      if (i < list.viewports.size() && list.viewports[i].has_view && acad_appid_ >= 0)
        parts.extended_data = write_viewport_view(list.viewports[i], acad_appid_);
      break;
    }
    default:
      return;  // structure records are written by their owners
  }
  emit(out_, parts);
}

void EntityRecordWriter::write_list(const EntityList& list) {
  for (std::size_t n = 0; n < list.entities.size(); ++n) {
    const Entity& entity = list.entities[n];
    if (entity.deleted()) continue;
    if (entity.type == EntityType::polyline && entity.index < list.polylines.size()) {
      const Polyline& polyline = list.polylines[entity.index];
      const std::uint32_t owner = next_address();
      const bool has_vertices = polyline.vertex_count > 0;
      write_entity(list, entity, has_vertices ? 0x80 : 0);
      if (!has_vertices) continue;
      for (std::uint32_t v = 0; v < polyline.vertex_count; ++v) {
        const std::size_t at = std::size_t{polyline.first_vertex} + v;
        if (at >= list.vertices.size()) break;
        Vertex vertex = list.vertices[at];
        RecordParts parts;
        parts.type = static_cast<std::uint8_t>(EntityType::vertex);
        parts.layer = entity.layer;
        parts.elevation = vertex.point.z;
        ByteWriter bytes(parts.payload);
        EntityFieldWriter io(bytes);
        visit_vertex(io, vertex);
        parts.options = io.options();
        emit(out_, parts);
      }
      write_sequence_end(entity.layer, owner);
      continue;
    }
    if (entity.type == EntityType::insert && entity.index < list.inserts.size()) {
      const std::uint32_t count = list.inserts[entity.index].attribute_count;
      const std::uint32_t owner = next_address();
      write_entity(list, entity, count > 0 ? 0x80 : 0);
      if (count == 0) continue;
      std::uint32_t written = 0;
      while (written < count && n + 1 < list.entities.size() &&
             list.entities[n + 1].type == EntityType::attribute) {
        ++n;
        write_entity(list, list.entities[n], 0);
        ++written;
      }
      write_sequence_end(entity.layer, owner);
      continue;
    }
    write_entity(list, entity, 0);
  }
}

void EntityRecordWriter::write_block(const Block& block) {
  RecordParts start;
  start.type = static_cast<std::uint8_t>(EntityType::block);
  start.layer = block.block_layer;
  start.elevation = block.base.z;
  {
    BlockStart fields{{block.base.x, block.base.y}, block.xref_path, block.name};
    ByteWriter bytes(start.payload);
    EntityFieldWriter io(bytes);
    visit_block_start(io, fields);
    start.options = io.options();
  }
  emit(out_, start);
  write_list(block.entities);
  RecordParts end;
  end.type = static_cast<std::uint8_t>(EntityType::end_block);
  end.layer = block.block_layer;
  emit(out_, end);
}

}  // namespace tessary::dwg
