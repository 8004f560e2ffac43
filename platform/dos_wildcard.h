// DOS wildcard matching in the 8.3 form of find-first.
//
// A pattern and a name are both spread over the eleven positions of an 8.3
// name (eight of name, three of extension, blank-padded). In the pattern '*'
// fills the rest of its part with '?', '?' matches any character or a blank,
// and characters beyond a part's length are dropped; letters compare without
// regard to ASCII case. So "*.PSC" matches "a.psc", "*.*" matches "README"
// too, "*" alone matches only names without an extension (as DOS does), and
// "A?.DWG" matches both "A.DWG" and "AB.DWG". Host names that do not fit the
// 8.3 form (too long, several dots, starting with a dot) never match: a DOS
// station could not see them either.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tessary::platform {

// The eleven positions of an 8.3 name, upper-cased, blank-padded.
using EightDotThree = std::array<char, 11>;

// `name` in 8.3 positions, or nullopt when it does not fit the form.
std::optional<EightDotThree> to_eight_dot_three(std::string_view name);

// `pattern` in 8.3 positions with '?' for wildcard positions.
EightDotThree to_wildcard_positions(std::string_view pattern);

bool matches_dos_wildcard(std::string_view pattern, std::string_view name);

// True when `pattern` holds '*' or '?'.
bool has_wildcards(std::string_view pattern);

}  // namespace tessary::platform
