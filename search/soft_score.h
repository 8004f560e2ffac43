// The soft search score of one record's field: for each word of the list, in
// order, a = match measure (word, text); a word counts when a reaches its
// minimum and then adds v = 2a + 2 - (word length) when v > 0. A record with a
// sum of 1 or more is a hit.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "search/match_measure.h"
#include "search/result_table.h"
#include "search/search_words.h"

namespace tessary::search {

// A record whose score `sum` is 1 or more is a hit: it goes into `table`
// (scores above the 16-bit range kept at its largest value).
void insert_soft_hit(int sum, std::int32_t record_number, ResultTable& table);

class SoftScorer {
 public:
  explicit SoftScorer(std::vector<SearchWord> words);
  SoftScorer(const SoftScorer&) = delete;
  SoftScorer& operator=(const SoftScorer&) = delete;

  const std::vector<SearchWord>& words() const { return words_; }

  // The score of `field_text` (the stored, blank-padded field; upper-cased
  // here). Allocates nothing.
  int score(std::string_view field_text);

 private:
  std::vector<SearchWord> words_;
  MatchMeasure measure_;
};

}  // namespace tessary::search
