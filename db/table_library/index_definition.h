// What an index is made of: its key expression, length and type, and
// whether it admits duplicate keys.
#pragma once

#include <cstdint>
#include <string>

namespace tessary::dbase {

enum class KeyType : std::uint16_t {
  character = 0,
  numeric = 1,  // 8-byte little-endian doubles, compared as numbers
};

enum class Uniqueness : std::uint8_t {
  duplicates_allowed = 0,
  unique = 1,
};

// What a caller passes to create an index.
struct IndexDefinition {
  std::string expression;  // e.g. "PROJECT+DWGNAME", stored upper case
  int key_length = 0;      // 1..100 bytes; 8 for numeric keys
  KeyType key_type = KeyType::character;
  Uniqueness uniqueness = Uniqueness::duplicates_allowed;
};

}  // namespace tessary::dbase
