#pragma once

// Field descriptors of a dBASE III+ table.

#include <cstdint>
#include <string>

namespace tessary::dbase {

enum class FieldType : char {
  character = 'C',
  numeric = 'N',
  date = 'D',
  logical = 'L',
  memo = 'M',
};

// What a caller passes to create a table: name (at most 10 characters, stored
// upper case), type, width in bytes and decimal places (numeric only).
struct FieldDefinition {
  std::string name;
  FieldType type = FieldType::character;
  int width = 0;
  int decimals = 0;
};

// A field as read from a table header, with its byte offset inside the row
// (offset 0 is the deletion flag, so the first field starts at 1).
struct Field {
  std::string name;
  FieldType type = FieldType::character;
  int width = 0;
  int decimals = 0;
  int offset = 0;
};

}  // namespace tessary::dbase
