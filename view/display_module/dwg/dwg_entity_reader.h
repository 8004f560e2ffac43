// Reading runs of entity records (the entity section, block definitions)
// into an EntityList, following JUMP records between sections.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dwg_header.h"
#include "view/display_module/dwg/dwg_section_range.h"

namespace tessary::dwg {

class EntityRunReader {
 public:
  // Each AC1009 record's checksum is checked as the record is reached, and
  // a failing one is reported (the record is kept). `keep_insert_handles`
  // fills EntityList::insert_handles.
  EntityRunReader(std::span<const std::uint8_t> file, Version version, const EntitySections& sections,
                  std::vector<std::string>& warnings, bool keep_insert_handles = false)
      : file_(file), version_(version), sections_(sections), warnings_(warnings),
        keep_insert_handles_(keep_insert_handles) {}

  // Reads the entity section into `list`, its vectors sized first from a
  // count of the records by type.
  void read_entity_section(EntityList& list);

  // Reads the block definition whose BLOCK entity is at `offset` (file
  // offset in the block section) into `block`. Returns false when no BLOCK
  // entity stands there.
  bool read_block_definition(std::size_t offset, Block& block);

 private:
  enum class RunKind : std::uint8_t { entity_section, block_definition };
  void read_run(std::size_t start, RunKind kind, EntityList& list, Block* block);

  std::span<const std::uint8_t> file_;
  Version version_;
  EntitySections sections_;
  std::vector<std::string>& warnings_;
  bool keep_insert_handles_ = false;
  // Bytes of records decoded so far. Block records may all point at one
  // definition; this budget keeps such a file from costing more than a
  // few readings of itself.
  std::size_t consumed_ = 0;
};

// Decodes an entity address into a file offset, if it lands in a section.
std::optional<std::size_t> resolve_address(std::uint32_t address, const EntitySections& sections);

}  // namespace tessary::dwg
