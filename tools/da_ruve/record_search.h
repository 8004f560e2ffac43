#pragma once

// The options that ask da-ruve's commands for the program's hard or soft
// search: --hard TEXT / --soft WORDS with --field N.

#include <optional>
#include <string>

#include "tools/da_ruve/commands.h"

namespace tessary::da_ruve {

struct SearchRequest {
  std::optional<std::string> hard_text;
  std::optional<std::string> soft_text;
  int field = -1;
  bool every_match = false;  // hard: every match, not only the first 100

  bool hard() const { return hard_text.has_value(); }
  // The text searched for, cut as the Search menu cuts it.
  std::string search_text() const;
};

// The search the arguments ask for (--hard, --soft, --field and, when
// `takes_all`, --all). Nullopt when none is asked for and `required` is
// false, or, with `problem` set, when the options do not make a search.
std::optional<SearchRequest> read_search_request(const Arguments& arguments, bool required, bool takes_all,
                                                 std::string& problem);

}  // namespace tessary::da_ruve
