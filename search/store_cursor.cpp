#include "search/store_cursor.h"

#include "search/search_fields.h"

namespace tessary::search {

std::string_view StoreCursor::field_text(int search_field) const {
  return record_field_text(store_.current_record(), search_field);
}

}  // namespace tessary::search
