#include "search/search_state.h"

namespace tessary::search {

SearchState::SearchState() {
  for (std::size_t i = 0; i < entry_texts.size(); ++i) entry_texts[i] = "Entry #" + std::to_string(i);
}

void SearchState::reset_for_hard_search() {
  search_field = kUnsetField;
  results.set_kept_count(0);
  hard_match_count = 0;
  list_texts_valid = false;
}

}  // namespace tessary::search
