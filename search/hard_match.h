// The field test of the hard search: a field matches when its first k
// characters equal the search text of length k, letters a-z and A-Z compared
// as equal and every other byte compared as it is. Fields are the stored,
// blank-padded texts, so trailing blanks of the search text match only
// blanks; a field shorter than the search text never matches.
#pragma once

#include <string_view>

namespace tessary::search {

bool hard_prefix_match(std::string_view field_text, std::string_view search_text);

}  // namespace tessary::search
