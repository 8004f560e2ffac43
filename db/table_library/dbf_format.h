#pragma once

// Byte layout of a dBASE III+ table (DBF):
//   0   32-byte file header: version, last update (year, month, day), record
//       count (4), header length (2) = 32 * fields + 33, record length (2),
//       20 reserved bytes (written as zeros)
//   32  one 32-byte descriptor per field: name (11, zero-padded), type (1),
//       data address (4, written 0), width (1), decimals (1), 14 reserved
//   ..  0x0D terminator; records start at the header length
//   rows: deletion flag (' ' live, '*' deleted) and the fields, no separators
//   after the last row one 0x1A end-of-file byte
// All numbers little-endian.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/table_library/date.h"
#include "db/table_library/field.h"
#include "db/table_library/status.h"

namespace tessary::dbase {

inline constexpr int table_header_size = 32;
inline constexpr int descriptor_size = 32;
inline constexpr std::uint8_t descriptor_terminator = 0x0D;
inline constexpr char end_of_file_byte = 0x1A;
inline constexpr char live_flag = ' ';
inline constexpr char deleted_flag = '*';
inline constexpr std::uint8_t version_without_memo = 0x03;
inline constexpr std::uint8_t version_with_memo = 0x83;
inline constexpr int max_fields = 255;
inline constexpr int max_record_length = 65535;

// Offsets inside the file header.
inline constexpr int header_date_offset = 1;
inline constexpr int header_count_offset = 4;
inline constexpr int header_length_offset = 8;
inline constexpr int header_record_length_offset = 10;

struct TableShape {
  std::uint8_t version = version_without_memo;
  std::vector<Field> fields;
  int header_length = 0;
  int record_length = 0;
};

// The 32-byte file header's variable part.
struct TableHeaderFields {
  Date last_update;
  std::uint32_t record_count = 0;
  int header_length = 0;
  int record_length = 0;
};

TableHeaderFields decode_file_header(std::span<const std::uint8_t, table_header_size> bytes);

// Reads the descriptors of a whole header (`bytes` = the first header_length
// bytes of the file). corrupt_table when the header cannot be used.
Status decode_table_shape(std::span<const std::uint8_t> bytes, TableShape& shape);

// The field descriptors in `bytes` (the first header_length bytes of a
// table file, as far as they go) against dBASE III's limits: names of 1 to 10 ASCII letters, digits and
// "_" ended by a NUL within their 11 bytes, no name twice (in any case),
// character width 1 to 254, numeric width 1 to 19 with fewer decimals than
// the width, date 8, logical 1, memo 10. One text per problem, naming the
// field ("field 4 HOURS: numeric width 70, dBASE III allows 1 to 19");
// empty when every descriptor is within them. A table outside them opens
// with bad_field_definition.
std::vector<std::string> field_definition_problems(std::span<const std::uint8_t> bytes);

// Checks and normalises (upper-case names) the fields of a new table.
Status check_field_definitions(std::span<const FieldDefinition> definitions, TableShape& shape);

// The whole header of a table with these fields: file header, descriptors
// and terminator.
std::vector<std::uint8_t> encode_table_header(const TableShape& shape, std::uint32_t record_count, Date date);

// Year byte: year mod 100 (what dBASE III+ reads); read back as a full year
// whether the byte holds two digits or years since 1900.
std::uint8_t encode_year(int year);
int decode_year(std::uint8_t byte);

// A number right-aligned in `width` with `decimals` places; false (and the
// field filled with '*') when it does not fit.
bool format_number(double value, int width, int decimals, char* out);
// Blank or unreadable text reads as 0; leading and trailing blanks are ignored.
double parse_number(std::string_view text);

}  // namespace tessary::dbase
