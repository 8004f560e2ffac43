#include "view/display_module/dwg/dwg_entity_reserve.h"

#include "view/display_module/dwg/model_memory.h"

namespace tessary::dwg {

std::size_t entity_count_of(const RecordCounts& counts) {
  std::size_t total = 0;
  for (const EntityType type :
       {EntityType::line, EntityType::point, EntityType::circle, EntityType::shape, EntityType::text, EntityType::arc,
        EntityType::trace, EntityType::solid, EntityType::insert, EntityType::attribute_definition,
        EntityType::attribute, EntityType::polyline, EntityType::line3d, EntityType::face3d, EntityType::dimension,
        EntityType::viewport})
    total += count_of(counts, type);
  return total;
}

RecordCounts count_records(std::span<const std::uint8_t> file, const SectionRange& section) {
  RecordCounts counts{};
  std::size_t position = section.start;
  while (position + 4 <= section.end) {
    const std::uint8_t type = file[position];
    const std::size_t length = static_cast<std::size_t>(file[position + 2] | (file[position + 3] << 8));
    if (length < 4) break;
    if (type < counts.size()) ++counts[type];
    position += length;
  }
  return counts;
}

void reserve_for_counts(const RecordCounts& counts, std::size_t section_bytes, EntityList& list) {
  std::size_t total = 0;
  for (std::size_t type = 0; type < counts.size(); ++type)
    if (type != static_cast<std::size_t>(EntityType::vertex) && type != static_cast<std::size_t>(EntityType::sequence_end))
      total += counts[type];
  std::size_t wanted = total * sizeof(Entity);
  for (std::size_t type = 0; type < counts.size(); ++type) wanted += counts[type] * 112;
  if (wanted > 4 * section_bytes) return;
  auto count = [&](EntityType type) { return count_of(counts, type); };
  list.entities.reserve(total);
  list.lines.reserve(count(EntityType::line) + count(EntityType::line3d));
  list.points.reserve(count(EntityType::point));
  list.circles.reserve(count(EntityType::circle));
  list.arcs.reserve(count(EntityType::arc));
  list.quads.reserve(count(EntityType::trace) + count(EntityType::solid));
  list.shapes.reserve(count(EntityType::shape));
  list.texts.reserve(count(EntityType::text));
  list.attribute_definitions.reserve(count(EntityType::attribute_definition));
  list.attributes.reserve(count(EntityType::attribute));
  list.inserts.reserve(count(EntityType::insert));
  list.polylines.reserve(count(EntityType::polyline));
  list.vertices.reserve(count(EntityType::vertex));
  list.faces.reserve(count(EntityType::face3d));
  list.dimensions.reserve(count(EntityType::dimension));
  list.viewports.reserve(count(EntityType::viewport));
  prefer_huge_pages(list.entities);
  prefer_huge_pages(list.lines);
  prefer_huge_pages(list.points);
  prefer_huge_pages(list.circles);
  prefer_huge_pages(list.arcs);
  prefer_huge_pages(list.quads);
  prefer_huge_pages(list.texts);
  prefer_huge_pages(list.inserts);
  prefer_huge_pages(list.polylines);
  prefer_huge_pages(list.vertices);
  prefer_huge_pages(list.faces);
}

std::vector<std::span<std::byte>> large_storage(EntityList& list) {
  return {reserved_storage(list.entities), reserved_storage(list.lines),    reserved_storage(list.points),
          reserved_storage(list.circles),  reserved_storage(list.arcs),     reserved_storage(list.quads),
          reserved_storage(list.texts),    reserved_storage(list.inserts),  reserved_storage(list.polylines),
          reserved_storage(list.vertices), reserved_storage(list.faces)};
}

}  // namespace tessary::dwg
