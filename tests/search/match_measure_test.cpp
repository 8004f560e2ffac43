/*
 * Checks how strongly a search word matches a text, first on a table of fixed examples and then on
 * random strings compared with a slower reference that tries one alignment at a time. The measure
 * is taken either in one call on word and text, or in steps: optionally name the characters to
 * track, prepare the text, then measure words against it. Both ways must agree with the reference,
 * whatever the lengths, letters or earlier use of the object.
 */
#include "search/match_measure.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "search/measure_oracle.h"

namespace tessary::search {
namespace {

using testing::measure_one_alignment_at_a_time;

// Fills up to a field's width with blanks; the max keeps a text that is already longer from being
// cut.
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
  // Matching letters are not simply counted: CONVEYOR and CONVEYER line up in seven places but
  // measure 6, the length of CONVEY. HOUSING against PUMP HOUSE gives 4, for HOUS.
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
    // Holding the reference to the same table ties it to known numbers before the random tests
    // rely on it.
    EXPECT_EQ(measure_one_alignment_at_a_time(test_case.word, test_case.text), test_case.measure)
        << "oracle: " << test_case.word << " against \"" << test_case.text << "\"";
  }
}

TEST(MatchMeasureTest, AgreesWithTheAlignmentOrderOnRandomStrings) {
  std::mt19937 random(20261222);
  // One object serves all the trials, so anything left over from an earlier pair would show up as
  // a wrong measure.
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
      // Every third word and every second text may reach 255 characters, so every sixth trial can
      // have both long. Length 0 is drawn too, which covers empty strings.
      const std::string word = random_text(trial % 3 == 0 ? 255 : 40);
      const std::string text = random_text(trial % 2 == 0 ? 255 : 100);
      ASSERT_EQ(measure.measure(word, text), measure_one_alignment_at_a_time(word, text))
          << "word \"" << word << "\" text \"" << text << "\"";
    }
  }
}

TEST(MatchMeasureTest, TrackingOnlyTheWordsCharactersGivesTheSameMeasure) {
  std::mt19937 random(7);
  // D is missing here but present in the texts, so they contain a letter that is not tracked.
  const std::string word_alphabet = "ABC E";
  // Texts also hold lower case (folded), bytes from 80h on and NUL, none of
  // which may be taken for a tracked letter.
  const std::string text_alphabet = std::string("ABCDEabcde \x80\xE1") + '\0';
  // The NUL is appended as a character because inside the literal it would end the string.
  for (int trial = 0; trial < 6000; ++trial) {
    std::string word(std::uniform_int_distribution<int>(1, 12)(random), ' ');
    for (char& character : word) character = word_alphabet[random() % word_alphabet.size()];
    // Lengths around the 16-byte blocks and the 64-bit words.
    std::string text(std::uniform_int_distribution<int>(0, trial % 4 == 0 ? 255 : 70)(random), ' ');
    for (char& character : text) character = text_alphabet[random() % text_alphabet.size()];
    // The reference is given text already in upper case, folding just a to z as the prepared text
    // is expected to; bytes from 80h on stay as they are.
    std::string upper = text;
    for (char& character : upper) {
      if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    }
    MatchMeasure measure;
    // Tracking is set before the text is prepared, and the word measured afterwards is the one
    // that was tracked.
    measure.track_only(word);
    measure.prepare_text(text);
    ASSERT_EQ(measure.measure_prepared(word), measure_one_alignment_at_a_time(word, upper))
        << "word \"" << word << "\" text \"" << text << "\"";
  }
}

// Without track_only, one prepared text serves several words in turn.
TEST(MatchMeasureTest, UpperCasesThePreparedText) {
  MatchMeasure measure;
  measure.prepare_text("main pump housing");
  EXPECT_EQ(measure.measure_prepared("PUMP"), 4);
  EXPECT_EQ(measure.measure_prepared("HOUSING"), 7);
}

}  // namespace
}  // namespace tessary::search
