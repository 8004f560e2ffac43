// The word list of the soft search: the search text split at blanks into
// upper-case words, each with its length and the least match measure with
// which it counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary::search {

// The longest search text the prompt edits.
inline constexpr std::size_t kSearchTextLength = 40;
// Word and scored text lengths are 8-bit counts; longer texts are cut.
inline constexpr std::size_t kLongestScoredText = 255;

enum class Strictness { normal, strict };

struct SearchWord {
  std::string text;  // upper case, 1 to 255 characters
  int minimum = 0;   // word_minimum(length)
  int length() const { return static_cast<int>(text.size()); }
};

// With L the word's length: L < 1 gives 0; L <= 3 gives L; otherwise L - 4
// (L - 2 when strict), but at most 7. The soft search builds with
// Strictness::normal.
int word_minimum(int length, Strictness strictness);

// Splits an upper-cased copy of `search_text` at blanks (only the blank
// separates words; runs of blanks and blanks at either end give no empty
// words). Letters a-z become A-Z; other characters stay.
std::vector<SearchWord> build_search_words(std::string_view search_text, Strictness strictness = Strictness::normal);

}  // namespace tessary::search
