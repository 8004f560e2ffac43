#include "search/search_words.h"

#include <algorithm>

namespace tessary::search {

int word_minimum(int length, Strictness strictness) {
  if (length < 1) return 0;
  if (length <= 3) return length;
  const int minimum = strictness == Strictness::strict ? length - 2 : length - 4;
  return std::min(minimum, 7);
}

std::vector<SearchWord> build_search_words(std::string_view search_text, Strictness strictness) {
  std::vector<SearchWord> words;
  std::size_t position = 0;
  while (position < search_text.size()) {
    while (position < search_text.size() && search_text[position] == ' ') ++position;
    std::size_t end = position;
    while (end < search_text.size() && search_text[end] != ' ') ++end;
    if (end > position) {
      SearchWord word;
      word.text.assign(search_text.substr(position, std::min(end - position, kLongestScoredText)));
      for (char& character : word.text) {
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
      }
      word.minimum = word_minimum(word.length(), strictness);
      words.push_back(std::move(word));
    }
    position = end;
  }
  return words;
}

}  // namespace tessary::search
