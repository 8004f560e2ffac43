#include "search/soft_score.h"

#include <gtest/gtest.h>

#include <cctype>

#include <random>
#include <string>

#include "search/measure_oracle.h"

namespace tessary::search {
namespace {

std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

TEST(SearchWordsTest, SplitsAtBlanksInUpperCase) {
  const std::vector<SearchWord> words = build_search_words("  pump  Housing-2 é ");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].text, "PUMP");
  EXPECT_EQ(words[0].minimum, 0);
  EXPECT_EQ(words[1].text, "HOUSING-2");
  EXPECT_EQ(words[1].minimum, 5);
  EXPECT_EQ(words[2].text, "é");  // only a-z change case
  EXPECT_TRUE(build_search_words("").empty());
  EXPECT_TRUE(build_search_words("    ").empty());
  EXPECT_EQ(build_search_words("a\tb").size(), 1u);  // only the blank separates
}

TEST(SearchWordsTest, WordMinimum) {
  const int normal[] = {0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7};
  for (int length = 0; length < 15; ++length) {
    EXPECT_EQ(word_minimum(length, Strictness::normal), normal[length]) << "length " << length;
  }
  const int strict[] = {0, 1, 2, 3, 2, 3, 4, 5, 6, 7, 7, 7};
  for (int length = 0; length < 12; ++length) {
    EXPECT_EQ(word_minimum(length, Strictness::strict), strict[length]) << "strict length " << length;
  }
  EXPECT_EQ(word_minimum(-1, Strictness::normal), 0);
}

TEST(SoftScoreTest, ScoresOfTheWorkedExamples) {
  struct ScoreCase {
    const char* words;
    std::string text;
    int score;
  };
  const ScoreCase cases[] = {
      {"PUMP HOUSING", padded("MAIN PUMP HOUSING", 30), 15},
      {"pump housing", padded("main pump housing", 30), 15},
      {"PUMP HOUSING", padded("PUMP HOUSE", 30), 9},
      {"PUMP HOUSING", padded("VALVE HOUSING", 30), 9},
      {"VALVE", padded("VALVES", 30), 7},
      {"ELEVATION", padded("NORTH ELEVATON", 30), 7},
      {"CONVEYOR", padded("CONVEYER BELT", 30), 6},
      {"ABC", "XABX    ", 0},
      {"AB", "BA      ", 0},
      {"AXB", "AYB     ", 0},
      {"STRUCTURAL", "STRUCT  ", 4},
      // A four-letter word always counts but adds nothing below a measure of 2.
      {"PUMP", padded("PXXX", 30), 0},
      {"PUMP", padded("PUXX", 30), 2},
      // One-letter words: measure 1 when the letter occurs, worth 2 + 2 - 1.
      {"A", "XXXXXXXA", 3},
      {"Q", "XXXXXXXA", 0},
      {"A", "", 0},
      {"", padded("MAIN PUMP HOUSING", 30), 0},
  };
  for (const ScoreCase& test_case : cases) {
    SoftScorer scorer(build_search_words(test_case.words));
    EXPECT_EQ(scorer.score(test_case.text), test_case.score)
        << "words \"" << test_case.words << "\" text \"" << test_case.text << "\"";
  }
}

// The score summed word by word with the oracle's measure.
int score_one_alignment_at_a_time(const std::vector<SearchWord>& words, std::string text) {
  for (char& character : text) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  }
  int sum = 0;
  for (const SearchWord& word : words) {
    const int measure = testing::measure_one_alignment_at_a_time(word.text, text);
    if (measure < word.minimum) continue;
    const int value = 2 * measure + 2 - word.length();
    if (value > 0) sum += value;
  }
  return sum;
}

TEST(SoftScoreTest, AgreesWithWordByWordScoringOnGeneratedDescriptions) {
  const char* const vocabulary[] = {"PUMP", "HOUSING", "VALVE", "VALVES", "GATE", "ELEVATION", "CONVEYOR",
                                    "CONVEYER", "BELT", "STRUCTURAL", "STEEL", "PLAN", "A", "AB", "NORTH"};
  std::mt19937 random(42);
  auto pick = [&] { return std::string(vocabulary[random() % std::size(vocabulary)]); };
  // A word with a letter dropped, doubled or changed, as users type them.
  auto mistype = [&](std::string word) {
    const std::size_t at = random() % word.size();
    switch (random() % 4) {
      case 0: word.erase(at, 1); break;
      case 1: word.insert(at, 1, word[at]); break;
      case 2: word[at] = static_cast<char>('A' + random() % 26); break;
      default: break;
    }
    return word;
  };
  for (int trial = 0; trial < 300; ++trial) {
    std::string search_text = mistype(pick());
    for (int more = random() % 3; more > 0; --more) search_text += " " + mistype(pick());
    const std::vector<SearchWord> words = build_search_words(search_text);
    SoftScorer scorer(build_search_words(search_text));
    for (int record = 0; record < 20; ++record) {
      std::string text;
      while (text.size() < 60) text += (random() % 2 ? mistype(pick()) : pick()) + " ";
      text = padded(text.substr(0, 30 + random() % 70), 100);
      if (random() % 3 == 0) {
        for (char& character : text) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
      }
      ASSERT_EQ(scorer.score(text), score_one_alignment_at_a_time(words, text))
          << "words \"" << search_text << "\" text \"" << text << "\"";
    }
  }
}

TEST(SoftScoreTest, HitsGoIntoTheTableInScoreThenScanOrder) {
  SoftScorer scorer(build_search_words("PUMP HOUSING"));
  ResultTable table;
  struct Record {
    std::string text;
    std::int32_t number;
    int score;
  };
  const Record records[] = {
      {padded("PUMP HOUSE", 30), 1, 9},
      {padded("MAIN PUMP HOUSING", 30), 2, 15},
      {padded("GATE VALVE", 30), 3, 0},
      {padded("VALVE HOUSING", 30), 4, 9},
      {padded("PUMP HOUSING", 30), 5, 15},
  };
  for (const Record& record : records) {
    const int score = scorer.score(record.text);
    EXPECT_EQ(score, record.score) << record.number;
    insert_soft_hit(score, record.number, table);
  }
  const std::pair<int, int> expected[] = {{15, 2}, {15, 5}, {9, 1}, {9, 4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(table.entry(i).score, expected[i].first) << i;
    EXPECT_EQ(table.entry(i).record_number, expected[i].second) << i;
  }
  EXPECT_EQ(table.entry(4).record_number, 0);
  EXPECT_EQ(table.count_soft_hits(), 4);
}

}  // namespace
}  // namespace tessary::search
