#include "view/display_module/dwg/dwg_entity_reserve.h"

#include "platform/little_endian.h"

namespace tessary::dwg {
namespace {

// A generous size of one record's payload in the model, for the plausibility
// check of a reservation.
constexpr std::size_t payload_bytes_per_record = 112;

}  // namespace

std::size_t entity_count_of(const RecordCounts& counts) {
  std::size_t total = 0;
  for (const EntityType type : entity_types) total += count_of(counts, type);
  return total;
}

RecordCounts count_records(std::span<const std::uint8_t> file, const SectionRange& section) {
  RecordCounts counts{};
  std::size_t position = section.start;
  while (position + 4 <= section.end) {
    const std::uint8_t type = file[position];
    const std::size_t length = platform::u16_at(file, position + 2);
    if (length < 4) break;
    if (type < counts.size()) ++counts[type];
    position += length;
  }
  return counts;
}

void reserve_for_counts(const RecordCounts& counts, std::size_t section_bytes, EntityList& list) {
  const std::size_t total = entity_count_of(counts);
  std::size_t wanted = total * sizeof(Entity);
  for (const std::size_t count : counts) wanted += count * payload_bytes_per_record;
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
}

}  // namespace tessary::dwg
