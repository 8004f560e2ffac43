#include "view/display_module/dwg/dwg_entity_reader.h"

#include <array>
#include <optional>
#include <set>

#include "view/display_module/dwg/dwg_bytes.h"
#include "view/display_module/dwg/dwg_entity_fields.h"
#include "view/display_module/dwg/dwg_entity_geometry.h"
#include "view/display_module/dwg/dwg_entity_reserve.h"
#include "view/display_module/dwg/dwg_entity_structure.h"
#include "view/display_module/dwg/dwg_entity_text.h"
#include "view/display_module/dwg/dwg_extended_data.h"
#include "view/display_module/dwg/dwg_layout.h"
#include "view/display_module/dwg/dwg_warnings.h"

namespace tessary::dwg {
namespace {

constexpr std::uint8_t type_jump = 18;

// The common part of a record, decoded.
struct RecordCommon {
  std::uint8_t type = 0;
  std::uint8_t flags = 0;
  std::uint16_t options = 0;
  std::uint8_t extra = 0;
  std::span<const std::uint8_t> extended_data;
  std::uint64_t handle = 0;  // 0: the record has none
  Entity entity;
};

bool has_flat_point_flag(std::uint8_t type) {
  return type == 1 || type == 2 || type == 21 || type == 22;
}

void read_common(ByteReader& r, Version version, RecordCommon& common) {
  common.type = r.u8();
  common.flags = r.u8();
  r.skip(2);  // length, already checked
  common.entity.layer = r.s16();
  common.options = r.u16();
  if (common.flags & 0x40) {
    common.extra = r.u8();
    if (common.extra & 0x02) {
      const std::uint16_t size = r.u16();
      common.extended_data = r.bytes(size);
    }
  }
  if (common.flags & 0x01) common.entity.colour = r.u8();
  if (common.flags & 0x02) {
    if (version == Version::ac1009) {
      common.entity.linetype = r.s16();
    } else {
      const std::uint8_t code = r.u8();
      common.entity.linetype = code == 0xFF ? linetype_by_block : static_cast<std::int16_t>(code);
    }
  }
  const bool flag_means_flat = version >= Version::ac1006 && has_flat_point_flag(common.type);
  if ((common.flags & 0x04) && !flag_means_flat) common.entity.elevation = r.f64();
  if (common.flags & 0x08) common.entity.thickness = r.f64();
  if (common.flags & 0x20) {
    const std::uint8_t handle_length = r.u8();
    if (handle_length > 8) r.fail();
    for (std::uint8_t i = 0; i < handle_length && !r.failed(); ++i) common.handle = (common.handle << 8) | r.u8();
  }
  if (common.extra & 0x04) {
    r.s16();
    common.entity.marks |= entity_mark_paper_space;
  }
}

// Before AC1006 LINE, POINT, 3DLINE and 3DFACE store 2D points with an
// elevation, later versions 3D points. The model keeps the z in the points
// for every version; this takes the elevation off the entity for them.
double elevation_into_points(RecordCommon& common) {
  const double z = common.entity.elevation;
  common.entity.elevation = 0.0;
  return z;
}

// Collects the entities of one run, tying VERTEX and ATTRIB records to
// their owner.
class RunBuilder {
 public:
  RunBuilder(EntityList& list, std::vector<std::string>& warnings, bool keep_insert_handles)
      : list_(list), warnings_(warnings), keep_insert_handles_(keep_insert_handles) {}

  template <class Payload>
  void add(RecordCommon& common, EntityType type, std::vector<Payload>& payloads, Payload&& payload,
           const Point3& extrusion) {
    close_sequence_unless(type);
    common.entity.type = type;
    common.entity.index = static_cast<std::uint32_t>(payloads.size());
    if (!(extrusion == default_extrusion)) {
      common.entity.extrusion = static_cast<std::uint32_t>(list_.extrusions.size());
      list_.extrusions.push_back(extrusion);
    }
    payloads.push_back(std::move(payload));
    if (type == EntityType::insert && keep_insert_handles_) list_.insert_handles.push_back(common.handle);
    if (type == EntityType::attribute && open_insert_) {
      ++list_.inserts[*open_insert_].attribute_count;
    }
    list_.entities.push_back(common.entity);
  }

  void open_insert() { open_insert_ = list_.inserts.size() - 1; }
  void open_polyline() {
    open_polyline_ = list_.polylines.size() - 1;
    list_.polylines[*open_polyline_].first_vertex = static_cast<std::uint32_t>(list_.vertices.size());
  }
  bool add_vertex(Vertex vertex) {
    if (!open_polyline_) return false;
    list_.vertices.push_back(vertex);
    ++list_.polylines[*open_polyline_].vertex_count;
    return true;
  }
  bool in_attributes() const { return open_insert_.has_value(); }
  void end_sequence() {
    open_insert_.reset();
    open_polyline_.reset();
  }

 private:
  void close_sequence_unless(EntityType type) {
    if (open_insert_ && type != EntityType::attribute) open_insert_.reset();
    if (open_polyline_) open_polyline_.reset();
  }
  EntityList& list_;
  std::vector<std::string>& warnings_;
  bool keep_insert_handles_ = false;
  std::optional<std::size_t> open_insert_;
  std::optional<std::size_t> open_polyline_;
};

}  // namespace

std::optional<std::size_t> resolve_address(std::uint32_t address, const EntitySections& sections) {
  const std::uint32_t low = address & 0x00FFFFFFu;
  const std::uint32_t section = address >> 24;
  std::size_t offset = 0;
  const SectionRange* range = nullptr;
  if (section == address_entity_section) {
    offset = low;
    range = &sections.entities;
  } else if (section == address_block_section) {
    offset = sections.blocks.start + low;
    range = &sections.blocks;
  } else if (section == address_extra_section) {
    offset = sections.extras.start + low;
    range = &sections.extras;
  } else {
    return std::nullopt;
  }
  if (offset < range->start || offset > range->end) return std::nullopt;
  return offset;
}

void EntityRunReader::read_entity_section(EntityList& list) {
  const SectionRange& section = sections_.entities;
  reserve_for_counts(count_records(file_, section), section.end - section.start, list);
  read_run(section.start, RunKind::entity_section, list, nullptr);
}

bool EntityRunReader::read_block_definition(std::size_t offset, Block& block) {
  if (!sections_.blocks.contains(offset) || offset + 4 > sections_.blocks.end) return false;
  if ((file_[offset] & 0x7F) != static_cast<std::uint8_t>(EntityType::block)) return false;
  block.defined = true;
  read_run(offset, RunKind::block_definition, block.entities, &block);
  return true;
}

void EntityRunReader::read_run(std::size_t start, RunKind kind, EntityList& list, Block* block) {
  auto warn = [&](std::string text) { add_warning(warnings_, std::move(text)); };
  auto section_of = [&](std::size_t offset) -> const SectionRange* {
    for (const SectionRange* range : {&sections_.entities, &sections_.blocks, &sections_.extras})
      if (range->contains(offset)) return range;
    for (const SectionRange* range : {&sections_.entities, &sections_.blocks, &sections_.extras})
      if (offset == range->end) return range;
    return nullptr;
  };

  RunBuilder builder(list, warnings_, keep_insert_handles_);
  std::set<std::size_t> jump_targets;
  std::size_t position = start;
  const SectionRange* section = section_of(position);
  bool block_opened = false;
  const std::size_t crc_size = version_ == Version::ac1009 ? 2 : 0;

  while (section != nullptr && position < section->end) {
    if (section->end - position < 4) {
      warn("entity record at " + std::to_string(position) + " is cut short");
      break;
    }
    const std::uint8_t raw_type = file_[position];
    const std::uint16_t length = platform::u16_at(file_, position + 2);
    if (length < 4 + crc_size || length > section->end - position) {
      warn("entity record at " + std::to_string(position) + " has a bad length");
      break;
    }
    if (consumed_ + length > 2 * file_.size() + 4096) {
      warn("entity records are read more than twice; the rest of the run is skipped");
      break;
    }
    consumed_ += length;
    const auto record = file_.subspan(position, length);
    const std::size_t next = position + length;
    if (crc_size != 0) {
      const std::uint16_t stored = platform::u16_at(record, length - 2);
      if (dwg_crc(record.first(length - 2)) != stored)
        warn("entity record at " + std::to_string(position) + " fails its checksum");
    }
    if (raw_type & 0x80) {  // deleted
      position = next;
      continue;
    }
    if (raw_type == type_jump) {
      ByteReader jump(record.first(length - crc_size));
      jump.seek(4);
      const std::uint32_t address = jump.u32();
      const auto target = resolve_address(address, sections_);
      if (jump.failed() || !target || !jump_targets.insert(*target).second) {
        warn("entity record at " + std::to_string(position) + " jumps to a bad place");
        break;
      }
      position = *target;
      section = section_of(position);
      continue;
    }

    ByteReader r(record.first(length - crc_size));
    RecordCommon common;
    read_common(r, version_, common);
    if (kind == RunKind::block_definition) common.entity.marks &= static_cast<std::uint8_t>(~entity_mark_paper_space);
    EntityFieldReader io(r, version_, common.flags, common.options);
    Point3 extrusion = default_extrusion;
    const auto type = static_cast<EntityType>(raw_type);
    bool ended = false;

    auto checked = [&](auto&& add_entity) {
      if (r.failed()) {
        warn("entity record at " + std::to_string(position) + " is damaged");
        return;
      }
      add_entity();
    };

    switch (type) {
      case EntityType::line: {
        Line line;
        visit_line(io, line, extrusion);
        if (version_ < Version::ac1006) line.start.z = line.end.z = elevation_into_points(common);
        checked([&] { builder.add(common, type, list.lines, std::move(line), extrusion); });
        break;
      }
      case EntityType::line3d: {
        Line line;
        visit_line3d(io, line, extrusion);
        if (version_ < Version::ac1006) {
          const double z = elevation_into_points(common);
          if (!(common.options & 0x01)) line.start.z = z;
          if (!(common.options & 0x02)) line.end.z = z;
        }
        checked([&] { builder.add(common, type, list.lines, std::move(line), extrusion); });
        break;
      }
      case EntityType::point: {
        PointEntity point;
        visit_point(io, point, extrusion);
        if (version_ < Version::ac1006) point.position.z = elevation_into_points(common);
        checked([&] { builder.add(common, type, list.points, std::move(point), extrusion); });
        break;
      }
      case EntityType::circle: {
        Circle circle;
        visit_circle(io, circle, extrusion, common.entity.elevation);
        checked([&] { builder.add(common, type, list.circles, std::move(circle), extrusion); });
        break;
      }
      case EntityType::arc: {
        Arc arc;
        visit_arc(io, arc, extrusion, common.entity.elevation);
        checked([&] { builder.add(common, type, list.arcs, std::move(arc), extrusion); });
        break;
      }
      case EntityType::trace:
      case EntityType::solid: {
        Quad quad;
        visit_quad(io, quad, extrusion, common.entity.elevation);
        checked([&] { builder.add(common, type, list.quads, std::move(quad), extrusion); });
        break;
      }
      case EntityType::face3d: {
        Face3d face;
        visit_face3d(io, face);
        if (version_ < Version::ac1006) {
          const double z = elevation_into_points(common);
          for (std::size_t i = 0; i < 4; ++i)
            if (!(common.options & (1u << i))) face.corners[i].z = z;
        }
        checked([&] { builder.add(common, type, list.faces, std::move(face), extrusion); });
        break;
      }
      case EntityType::shape: {
        Shape shape;
        visit_shape(io, shape);
        checked([&] { builder.add(common, type, list.shapes, std::move(shape), extrusion); });
        break;
      }
      case EntityType::text: {
        TextData text;
        visit_text(io, text, extrusion);
        checked([&] { builder.add(common, type, list.texts, std::move(text), extrusion); });
        break;
      }
      case EntityType::attribute_definition: {
        AttributeDefinition definition;
        visit_attribute_definition(io, definition, extrusion);
        checked([&] { builder.add(common, type, list.attribute_definitions, std::move(definition), extrusion); });
        break;
      }
      case EntityType::attribute: {
        Attribute attribute;
        visit_attribute(io, attribute, extrusion);
        checked([&] { builder.add(common, type, list.attributes, std::move(attribute), extrusion); });
        break;
      }
      case EntityType::insert: {
        Insert insert;
        visit_insert(io, insert, extrusion);
        checked([&] {
          builder.add(common, type, list.inserts, std::move(insert), extrusion);
          if (common.flags & 0x80) builder.open_insert();
        });
        break;
      }
      case EntityType::polyline: {
        Polyline polyline;
        visit_polyline(io, polyline, extrusion);
        checked([&] {
          builder.add(common, type, list.polylines, std::move(polyline), extrusion);
          if (common.flags & 0x80) builder.open_polyline();
        });
        break;
      }
      case EntityType::vertex: {
        Vertex vertex;
        visit_vertex(io, vertex);
        vertex.point.z = common.entity.elevation;
        checked([&] {
          if (!builder.add_vertex(vertex)) warn("vertex at " + std::to_string(position) + " has no polyline");
        });
        break;
      }
      case EntityType::sequence_end:
        builder.end_sequence();
        break;
      case EntityType::dimension: {
        Dimension dimension;
        visit_dimension(io, dimension, extrusion);
        checked([&] { builder.add(common, type, list.dimensions, std::move(dimension), extrusion); });
        break;
      }
      case EntityType::viewport: {
        Viewport viewport;
        visit_viewport(io, viewport);
        if (!common.extended_data.empty()) read_viewport_view(common.extended_data, viewport);
        checked([&] { builder.add(common, type, list.viewports, std::move(viewport), extrusion); });
        break;
      }
      case EntityType::block: {
        if (kind != RunKind::block_definition || block_opened) {
          if (block_opened) {
            warn("block definition at " + std::to_string(start) + " has no end");
            ended = true;
          }
          break;
        }
        BlockStart block_start;
        visit_block_start(io, block_start);
        if (r.failed()) {
          warn("block definition at " + std::to_string(start) + " is damaged");
          ended = true;
          break;
        }
        block_opened = true;
        block->base = {block_start.base.x, block_start.base.y, common.entity.elevation};
        block->block_layer = common.entity.layer;
        if (!block_start.xref_path.empty()) block->xref_path = block_start.xref_path;
        break;
      }
      case EntityType::end_block:
        if (kind == RunKind::block_definition) ended = true;
        break;
      default:
        warn("entity record at " + std::to_string(position) + " has unknown type " + std::to_string(raw_type));
        break;
    }
    if (ended) break;
    position = next;
  }
}

}  // namespace tessary::dwg
