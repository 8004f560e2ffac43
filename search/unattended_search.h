// The hard and the soft search run to their end without a screen, as
// da-ruve search and the web catalogue run them: the same scans, the same
// kept results and entry texts as the Search menu's, without its boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "search/record_cursor.h"
#include "search/search_state.h"

namespace tessary::search {

// The hard search of the state's search text on `search_field`. Without
// `every_match` the kept results get their entry texts; with it, it
// receives every matching record number in index order instead. The
// search field is unset when nothing matched. Returns the kept count.
int hard_search_to_end(SearchState& state, RecordCursor& cursor, int search_field,
                       std::vector<std::int32_t>* every_match = nullptr);

// The soft search of the state's search text (normal strictness) on
// `search_field`: the kept hits in score order with their entry texts, or
// none. Returns the kept count.
int soft_search_to_end(SearchState& state, RecordCursor& cursor, int search_field);

}  // namespace tessary::search
