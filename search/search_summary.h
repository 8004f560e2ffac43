// The short summary of the last search that Search > Info... shows in the
// box "Results of last search".
#pragma once

#include <string>
#include <string_view>

#include "search/search_state.h"

namespace tessary::search {

// By the last search kind: none, hard (label, field number, every match) or
// soft (label, field number, kept hits). `label` is the search field's
// label, empty when the field is unset.
std::string search_summary_text(const SearchState& state, std::string_view label);

}  // namespace tessary::search
