#include "search/soft_score.h"

#include <algorithm>
#include <limits>

namespace tessary::search {

SoftScorer::SoftScorer(std::vector<SearchWord> words) : words_(std::move(words)) {}

int SoftScorer::score(std::string_view field_text) {
  measure_.prepare_text(field_text);
  int sum = 0;
  for (const SearchWord& word : words_) {
    const int measure = measure_.measure_prepared(word.text);
    if (measure < word.minimum) continue;
    const int value = 2 * measure + 2 - word.length();
    if (value > 0) sum += value;
  }
  return sum;
}

int SoftScorer::score_record(std::string_view field_text, std::int32_t record_number, ResultTable& table) {
  const int sum = score(field_text);
  if (sum >= 1) {
    const int stored = std::min(sum, int{std::numeric_limits<std::int16_t>::max()});
    table.insert_hit(static_cast<std::int16_t>(stored), record_number);
  }
  return sum;
}

}  // namespace tessary::search
