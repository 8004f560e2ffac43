#include "search/unattended_search.h"

#include "search/entry_texts.h"
#include "search/scan_driver.h"
#include "search/search_words.h"

namespace tessary::search {

int hard_search_to_end(SearchState& state, RecordCursor& cursor, int search_field,
                       std::vector<std::int32_t>* every_match) {
  SilentProgress progress;
  state.reset_for_hard_search();
  hard_scan(state, cursor, search_field, progress, every_match);
  if (state.results.kept_count() == 0) {
    state.search_field = kUnsetField;
  } else if (every_match == nullptr) {
    build_entry_texts(state, cursor);
  }
  return state.results.kept_count();
}

int soft_search_to_end(SearchState& state, RecordCursor& cursor, int search_field) {
  SilentProgress progress;
  state.last_kind = SearchKind::soft;
  state.search_field = kUnsetField;
  soft_scan(state, cursor, search_field, build_search_words(state.search_text, Strictness::normal), progress);
  if (state.results.entry(0).record_number == 0) {
    state.results.set_kept_count(0);
    return 0;
  }
  state.search_field = search_field;
  build_entry_texts(state, cursor);
  return state.results.kept_count();
}

}  // namespace tessary::search
