#include "search/search_summary.h"

#include <cstdio>

namespace tessary::search {

std::string search_summary_text(const SearchState& state, std::string_view label) {
  char text[160];
  const std::string name(label);
  switch (state.last_kind) {
    case SearchKind::none: return "No search has been performed!";
    case SearchKind::hard:
      std::snprintf(text, sizeof text, "Hard Search on %s %d\n%d matched.", name.c_str(),
                    state.search_field, static_cast<int>(state.hard_match_count));
      return text;
    case SearchKind::soft:
      std::snprintf(text, sizeof text, "Soft Search on %s%d\n%d matched.", name.c_str(),
                    state.search_field, state.results.kept_count());
      return text;
  }
  return "";
}

}  // namespace tessary::search
