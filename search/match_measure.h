// The match measure of the soft search: how well a word W and a text X agree,
// from 0 to the length n of the shorter string S (the word when both are as
// long); n exactly when S occurs whole in the longer string G.
//
// The alignments of S against G are visited in a fixed order: S's last n - k
// characters against G's first n - k for k = n - 2 down to 0, then S against
// G shifted by j = 1 to m - 1. Each alignment's run is its longest stretch of
// equal bytes, except that a single equal pair in its last position right
// after an unequal pair is not seen. A run r < n adds to a carry that loses 1
// per alignment: t = carry + r, and below n the carry becomes t and t is a
// candidate, else the carry restarts at r and n - 1 is the candidate; the
// measure is the best candidate. So two pieces of a word shifted by a dropped
// or inserted letter count almost as much as one long run. When S has one
// character the measure is 1 if that character occurs in G, else 0; an empty
// S measures 0.
//
// The runs of all alignments are found at once with bit sets over the
// alignments (one bit per alignment, one set per character of S), so a
// record's text is scanned a few times per word instead of once per
// alignment; the result is the same as visiting the alignments one by one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "search/search_words.h"

namespace tessary::search {

class MatchMeasure {
 public:
  MatchMeasure();
  ~MatchMeasure();
  MatchMeasure(const MatchMeasure&) = delete;
  MatchMeasure& operator=(const MatchMeasure&) = delete;

  // Takes the text that the next measure_prepared() calls score against:
  // upper-cased (a-z only) and cut to 255 characters.
  void prepare_text(std::string_view text);
  // The measure of `word` (upper case) against the prepared text.
  int measure_prepared(std::string_view word);
  // As measure_prepared(word) when the measure is `needed` or more; below
  // that, some value below `needed` (found sooner).
  int measure_prepared(std::string_view word, int needed);

  // Makes prepare_text() note the positions of `characters` only, which
  // saves time when many texts are scored against the same few words. Every
  // word measured afterwards must consist of these characters. An empty
  // argument notes every character again.
  void track_only(std::string_view characters);

  // prepare_text(text) and measure_prepared(word) in one.
  int measure(std::string_view word, std::string_view text);

 struct Scratch;

 private:
  std::unique_ptr<Scratch> scratch_;
};

// A one-off measure (allocates its working memory; for many records use a
// MatchMeasure).
int match_measure(std::string_view word, std::string_view text);

}  // namespace tessary::search
