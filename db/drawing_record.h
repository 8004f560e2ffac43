// The drawing record in memory: one row of the drawing table with its record
// number. The current record, the edit dialog's working copy and every window
// record have this form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessary::db {

// Widths of the drawing table's text fields; the texts below hold at most
// this many characters and, after a read, exactly this many (blank-padded).
inline constexpr std::size_t kDrawingNameWidth = 8;    // field 0
inline constexpr std::size_t kProjectNameWidth = 8;    // field 1
inline constexpr std::size_t kLookupNameWidth = 30;    // field 2
inline constexpr std::size_t kDescriptionWidth = 100;  // field 6
inline constexpr std::size_t kGeneralFieldWidth = 16;  // fields 7 to 12
inline constexpr std::size_t kNotesWidth = 100;        // field 13
inline constexpr std::size_t kPathWidth = 127;         // field 14
inline constexpr std::size_t kGeneralFieldCount = 6;
inline constexpr std::size_t kRecordKeyLength = kProjectNameWidth + kDrawingNameWidth;

// Positions of the fields in the drawing table; the store addresses fields by
// position only.
enum class DrawingField : int {
  drawing_name = 0,
  project = 1,
  lookup_name = 2,
  hours = 3,
  minutes = 4,
  seconds = 5,
  description = 6,
  general_first = 7,  // general fields 1 to 6 are 7 to 12
  notes = 13,
  path = 14,
};
inline constexpr int kDrawingFieldCount = 15;

struct DrawingRecord {
  std::string drawing_name;
  std::string project;
  std::string lookup_name;
  std::int16_t hours = 0;
  std::int16_t minutes = 0;
  std::int16_t seconds = 0;
  std::string description;
  std::array<std::string, kGeneralFieldCount> general_fields;
  std::string notes;
  std::string path;
  std::int32_t record_number = 0;  // 1-based row of the drawing table

  bool operator==(const DrawingRecord&) const = default;
};

// Copies every field, the three time values and the record number.
void copy_record(DrawingRecord& destination, const DrawingRecord& source);

// `text` cut to `width` characters and padded with blanks to exactly `width`.
std::string pad_to_width(std::string_view text, std::size_t width);

// The 16-character index key of a record: its project padded with blanks to 8,
// then its drawing name padded to 8.
std::string record_key(const DrawingRecord& record);

// Whole numbers from the table's numeric fields: truncated towards zero and
// held within the 16-bit range, so that a value too large for the record is
// kept at the largest one instead of turning negative.
std::int16_t to_time_value(double value);

// Adds two time values within the 16-bit range (see to_time_value).
std::int16_t add_time_values(std::int32_t first, std::int64_t second);

}  // namespace tessary::db
