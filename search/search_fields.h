// The twelve searchable fields, numbered by their row in the field lists:
// 0 drawing name, 1 project, 2 lookup name, 3 total time (not searchable),
// 4 description, 5 to 10 the general fields, 11 the notes. Field number f
// is shown with label f of the drawing record.
#pragma once

#include <optional>
#include <string_view>

#include "db/drawing_record.h"

namespace tessary::search {

inline constexpr int kSearchFieldCount = 12;
inline constexpr int kTotalTimeField = 3;
inline constexpr int kDescriptionField = 4;
inline constexpr int kFirstGeneralField = 5;
inline constexpr int kLastGeneralField = 10;
inline constexpr int kNotesField = 11;

// True for the fields that can be searched (not total time, not outside).
bool searchable(int search_field);

// The drawing table field behind a searchable field; nullopt otherwise.
std::optional<int> table_field(int search_field);

// The stored text of the searchable field in `record`; empty otherwise.
std::string_view record_field_text(const db::DrawingRecord& record, int search_field);

// The results list's third column: which field and how many characters of it.
struct ThirdColumn {
  int search_field = 2;
  std::size_t length = 32;
};
ThirdColumn third_column(int search_field);

}  // namespace tessary::search
