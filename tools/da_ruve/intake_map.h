#pragma once

// The map file of da-ruve intake: which drawing field takes which title-block
// attribute. One line a field, "FIELD = TAG" or "FIELD = BLOCK:TAG" (only
// that block's inserts); FIELD is a drawing table field name (LOOKUP,
// DESCRIPT, GEN1..GEN6, NOTES). Blank lines and lines starting with ';' or
// '#' are skipped. Names compare without regard to case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::da_ruve {

struct MapEntry {
  int field = 0;           // drawing table position
  std::string field_name;  // as the table names it
  std::string block;       // empty: any block
  std::string tag;
  int line = 0;
};

struct IntakeMap {
  std::vector<MapEntry> entries;
};

struct MapParse {
  std::optional<IntakeMap> map;
  std::string error;  // "line 2: ..."
};

MapParse parse_intake_map(std::string_view text);

}  // namespace tessary::da_ruve
