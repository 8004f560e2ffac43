// Encoding entity lists as AC1009 entity records.
#pragma once

#include <cstdint>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

class EntityRecordWriter {
 public:
  // `out` receives the records; `section_base` is the file offset (entity
  // section) or the section offset (block section) of out[0] as entity
  // addresses count it, `address_high` the section's high address byte.
  EntityRecordWriter(std::vector<std::uint8_t>& out, std::uint32_t section_base, std::uint32_t address_high,
                     std::int16_t acad_appid)
      : out_(out), section_base_(section_base), address_high_(address_high), acad_appid_(acad_appid) {}

  void write_list(const EntityList& list);
  void write_block(const Block& block);

  // The entity address of the next record written.
  std::uint32_t next_address() const;

 private:
  void write_entity(const EntityList& list, const Entity& entity, std::uint8_t follow_flag);
  void write_sequence_end(std::int16_t layer, std::uint32_t owner);
  std::vector<std::uint8_t>& out_;
  std::uint32_t section_base_;
  std::uint32_t address_high_;
  std::int16_t acad_appid_;
};

}  // namespace tessary::dwg
