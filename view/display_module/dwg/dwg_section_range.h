// Where the entity sections of a DWG file lie, as byte ranges of the file.
#pragma once

#include <cstddef>

namespace tessary::dwg {

struct SectionRange {
  std::size_t start = 0;
  std::size_t end = 0;  // first byte after the section
  bool contains(std::size_t offset) const { return offset >= start && offset < end; }
};

struct EntitySections {
  SectionRange entities;
  SectionRange blocks;
  SectionRange extras;
};

}  // namespace tessary::dwg
