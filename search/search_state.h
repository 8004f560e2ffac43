// The search state shared by the hard search, the soft search and the
// results list: one object for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "search/result_table.h"

namespace tessary::search {

enum class SearchKind { none, hard, soft };

inline constexpr int kUnsetField = -1;
inline constexpr int kEntryTextLength = 52;

struct SearchState {
  SearchState();

  // The text of the last prompt, at most 40 characters; both searches edit it.
  std::string search_text;
  SearchKind last_kind = SearchKind::none;
  // Field of the last search that produced results, or kUnsetField.
  int search_field = kUnsetField;
  ResultTable results;
  // Every match of the last hard search, those beyond the kept 100 included.
  // 32 bits, so that a large table cannot wrap the count negative.
  std::int32_t hard_match_count = 0;
  std::int32_t first_match = 0;
  std::int32_t last_match = 0;
  // The entry texts follow the result table.
  bool list_texts_valid = false;
  // The row highlighted when the results list was last left with Okay.
  int remembered_row = 0;
  // One text per result table entry, at most kEntryTextLength characters.
  std::array<std::string, ResultTable::kCapacity> entry_texts;

  // Forgets the previous result before a hard search asks anything.
  void reset_for_hard_search();
};

}  // namespace tessary::search
