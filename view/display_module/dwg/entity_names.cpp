#include "view/display_module/dwg/entity_names.h"

namespace tessary::dwg {

std::string_view entity_type_name(EntityType type) {
  switch (type) {
    case EntityType::line: return "LINE";
    case EntityType::point: return "POINT";
    case EntityType::circle: return "CIRCLE";
    case EntityType::shape: return "SHAPE";
    case EntityType::text: return "TEXT";
    case EntityType::arc: return "ARC";
    case EntityType::trace: return "TRACE";
    case EntityType::solid: return "SOLID";
    case EntityType::block: return "BLOCK";
    case EntityType::end_block: return "ENDBLK";
    case EntityType::insert: return "INSERT";
    case EntityType::attribute_definition: return "ATTDEF";
    case EntityType::attribute: return "ATTRIB";
    case EntityType::sequence_end: return "SEQEND";
    case EntityType::polyline: return "POLYLINE";
    case EntityType::vertex: return "VERTEX";
    case EntityType::line3d: return "3DLINE";
    case EntityType::face3d: return "3DFACE";
    case EntityType::dimension: return "DIMENSION";
    case EntityType::viewport: return "VIEWPORT";
  }
  return "UNKNOWN";
}

std::map<std::string, std::size_t> count_entities_by_type(const EntityList& list, bool paper_space_only,
                                                          bool model_space_only) {
  std::map<std::string, std::size_t> counts;
  for (const Entity& entity : list.entities) {
    if (paper_space_only && !entity.paper_space()) continue;
    if (model_space_only && entity.paper_space()) continue;
    ++counts[std::string(entity_type_name(entity.type))];
    if (entity.type == EntityType::polyline && entity.index < list.polylines.size()) {
      const auto vertices = list.polylines[entity.index].vertex_count;
      if (vertices > 0) {
        counts["VERTEX"] += vertices;
        ++counts["SEQEND"];
      }
    }
    if (entity.type == EntityType::insert && entity.index < list.inserts.size() &&
        list.inserts[entity.index].attribute_count > 0)
      ++counts["SEQEND"];
  }
  return counts;
}

}  // namespace tessary::dwg
