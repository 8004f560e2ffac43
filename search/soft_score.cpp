#include "search/soft_score.h"

#include <algorithm>
#include <limits>

namespace tessary::search {

SoftScorer::SoftScorer(std::vector<SearchWord> words) : words_(std::move(words)) {
  std::string characters;
  for (const SearchWord& word : words_) characters += word.text;
  measure_.track_only(characters.empty() ? std::string_view(" ") : std::string_view(characters));
}

int SoftScorer::score(std::string_view field_text) {
  measure_.prepare_text(field_text);
  int sum = 0;
  for (const SearchWord& word : words_) {
    // A word adds to the sum only with a measure of at least its minimum and
    // at least half its length (2a + 2 - L > 0).
    const int measure = measure_.measure_prepared(word.text, std::max(word.minimum, word.length() / 2));
    if (measure < word.minimum) continue;
    const int value = 2 * measure + 2 - word.length();
    if (value > 0) sum += value;
  }
  return sum;
}

void insert_soft_hit(int sum, std::int32_t record_number, ResultTable& table) {
  if (sum < 1) return;
  const int stored = std::min(sum, int{std::numeric_limits<std::int16_t>::max()});
  table.insert_hit(static_cast<std::int16_t>(stored), record_number);
}

}  // namespace tessary::search
