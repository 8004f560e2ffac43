// The results list's entry texts: "%-8s | %-8s | " with the drawing name and
// the project, then up to 32 (general fields: 16) characters of the field
// that goes with the search field, the whole cut to 52; "N/A" for the
// entries beyond the kept count.
#pragma once

#include <string>
#include <string_view>

#include "search/record_cursor.h"
#include "search/search_state.h"

namespace tessary::search {

std::string entry_text(const RecordCursor& cursor, int search_field);

// Reads the record of every kept entry and formats its text; this leaves
// the last of them current.
void build_entry_texts(SearchState& state, RecordCursor& cursor);

}  // namespace tessary::search
