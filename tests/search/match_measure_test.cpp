#include "search/match_measure.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tessary::search {
namespace {

// The measure computed alignment by alignment, in the order the alignments
// are visited; the oracle for the bit-set implementation.
int measure_one_alignment_at_a_time(const std::string& word, const std::string& text) {
  const bool word_is_shorter = word.size() <= text.size();
  const std::string& s = word_is_shorter ? word : text;
  const std::string& g = word_is_shorter ? text : word;
  const int n = static_cast<int>(s.size());
  const int m = static_cast<int>(g.size());
  if (n == 0) return 0;
  if (n == 1) return g.find(s[0]) != std::string::npos ? 1 : 0;

  int best = 0;
  int carry = 0;
  // Returns true when the measure is decided (S found whole).
  auto window = [&](int s_start, int g_start, int length) {
    int run = 0;
    int longest = 0;
    for (int p = 0; p < length;) {
      if (s[s_start + p] == g[g_start + p]) {
        longest = std::max(longest, ++run);
        ++p;
      } else {
        run = 0;
        ++p;
        if (length - p < 2) break;
      }
    }
    if (longest > 0 && longest == n) return true;
    if (longest > 0) {
      const int total = carry + longest;
      int candidate;
      if (total < n) {
        carry = total;
        candidate = total;
      } else {
        carry = longest;
        candidate = n - 1;
      }
      best = std::max(best, candidate);
    }
    if (carry > 0) --carry;
    return false;
  };
  for (int k = n - 2; k >= 0; --k) {
    if (window(k, 0, n - k)) return n;
  }
  for (int j = 1; j <= m - 1; ++j) {
    if (window(0, j, std::min(n, m - j))) return n;
  }
  return best;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

TEST(MatchMeasureTest, WorkedExamplesAndEdgeCases) {
  struct MeasureCase {
    const char* word;
    std::string text;
    int measure;
  };
  const MeasureCase cases[] = {
      {"ELEVATION", "ELEVATON", 7},
      {"ELEVATION", padded("NORTH ELEVATON", 30), 7},
      {"PUMP", padded("MAIN PUMP HOUSING", 30), 4},
      {"HOUSING", padded("MAIN PUMP HOUSING", 30), 7},
      {"PUMP", padded("PUMP HOUSE", 30), 4},
      {"HOUSING", padded("PUMP HOUSE", 30), 4},
      {"PUMP", padded("VALVE HOUSING", 30), 1},
      {"HOUSING", padded("VALVE HOUSING", 30), 7},
      {"VALVE", padded("VALVES", 30), 5},
      {"CONVEYOR", padded("CONVEYER BELT", 30), 6},
      {"ABC", "XABX    ", 2},
      {"AB", "BA      ", 1},
      {"AB", "BA", 1},
      {"AXB", "AYB     ", 1},
      {"AXB", "AYB", 1},
      {"STRUCTURAL", "STRUCT  ", 6},
      // One letter: found anywhere in the text, also at its first position.
      {"A", "ABCDEFGH", 1},
      {"Z", "ABCDEFGH", 0},
      {"A", "", 0},
      {"", "ABCDEFGH", 0},
      // The shorter string found whole: its length.
      {"ABCD", "ABCD", 4},
      {"CDEF", "ABCDEFGH", 4},
      {"WXYZABCD", "ABCD", 4},
  };
  for (const MeasureCase& test_case : cases) {
    EXPECT_EQ(match_measure(test_case.word, test_case.text), test_case.measure)
        << test_case.word << " against \"" << test_case.text << "\"";
    EXPECT_EQ(measure_one_alignment_at_a_time(test_case.word, test_case.text), test_case.measure)
        << "oracle: " << test_case.word << " against \"" << test_case.text << "\"";
  }
}

TEST(MatchMeasureTest, AgreesWithTheAlignmentOrderOnRandomStrings) {
  std::mt19937 random(20261222);
  MatchMeasure measure;
  // Small alphabets make long and broken runs common; lengths cross the
  // 64-bit word boundaries of the alignment sets.
  for (const std::string& alphabet : {std::string("AB"), std::string("ABC "), std::string("ABCDEFGHIJ ")}) {
    for (int trial = 0; trial < 4000; ++trial) {
      auto random_text = [&](int longest) {
        std::string text(std::uniform_int_distribution<int>(0, longest)(random), ' ');
        for (char& character : text) {
          character = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        }
        return text;
      };
      const std::string word = random_text(trial % 3 == 0 ? 255 : 40);
      const std::string text = random_text(trial % 2 == 0 ? 255 : 100);
      ASSERT_EQ(measure.measure(word, text), measure_one_alignment_at_a_time(word, text))
          << "word \"" << word << "\" text \"" << text << "\"";
    }
  }
}

TEST(MatchMeasureTest, UpperCasesThePreparedText) {
  MatchMeasure measure;
  measure.prepare_text("main pump housing");
  EXPECT_EQ(measure.measure_prepared("PUMP"), 4);
  EXPECT_EQ(measure.measure_prepared("HOUSING"), 7);
}

}  // namespace
}  // namespace tessary::search
