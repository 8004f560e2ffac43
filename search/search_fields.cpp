#include "search/search_fields.h"

namespace tessary::search {

bool searchable(int search_field) {
  return search_field >= 0 && search_field < kSearchFieldCount && search_field != kTotalTimeField;
}

std::optional<int> table_field(int search_field) {
  using db::DrawingField;
  if (!searchable(search_field)) return std::nullopt;
  switch (search_field) {
    case 0: return static_cast<int>(DrawingField::drawing_name);
    case 1: return static_cast<int>(DrawingField::project);
    case 2: return static_cast<int>(DrawingField::lookup_name);
    case kDescriptionField: return static_cast<int>(DrawingField::description);
    case kNotesField: return static_cast<int>(DrawingField::notes);
    default:
      return static_cast<int>(DrawingField::general_first) + (search_field - kFirstGeneralField);
  }
}

std::string_view record_field_text(const db::DrawingRecord& record, int search_field) {
  if (!searchable(search_field)) return {};
  switch (search_field) {
    case 0: return record.drawing_name;
    case 1: return record.project;
    case 2: return record.lookup_name;
    case kDescriptionField: return record.description;
    case kNotesField: return record.notes;
    default: return record.general_fields[static_cast<std::size_t>(search_field - kFirstGeneralField)];
  }
}

ThirdColumn third_column(int search_field) {
  if (search_field == kDescriptionField) return {kDescriptionField, 32};
  if (search_field >= kFirstGeneralField && search_field <= kLastGeneralField) return {search_field, 16};
  if (search_field == kNotesField) return {kNotesField, 32};
  return {2, 32};
}

}  // namespace tessary::search
