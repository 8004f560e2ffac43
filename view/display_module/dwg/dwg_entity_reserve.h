// Sizing an entity list before its records are decoded: one quick pass
// counts the records of a section by type, so that the model's vectors are
// sized once instead of growing record by record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dwg_section_range.h"

namespace tessary::dwg {

// Records by type byte (deleted records not counted).
using RecordCounts = std::array<std::size_t, 32>;

inline std::size_t count_of(const RecordCounts& counts, EntityType type) {
  return counts[static_cast<std::size_t>(type)];
}

// The records an entity list makes entities of (those of `entity_types`).
std::size_t entity_count_of(const RecordCounts& counts);

// Counts the records from the start of `section`, following lengths only.
RecordCounts count_records(std::span<const std::uint8_t> file, const SectionRange& section);

// Reserves `list` for `counts`, unless that is more than a file section of
// `section_bytes` can plausibly fill (a hostile section of tiny records must
// not make the reader ask for more).
void reserve_for_counts(const RecordCounts& counts, std::size_t section_bytes, EntityList& list);

}  // namespace tessary::dwg
