#include "search/hard_match.h"

#include <gtest/gtest.h>

namespace tessary::search {
namespace {

TEST(HardMatchTest, PrefixWithoutRegardToLetterCase) {
  struct HardCase {
    const char* field;
    const char* search;
    bool matches;
  };
  const HardCase cases[] = {
      {"AB123456", "ab", true},
      {"ab      ", "ab", true},
      {"ab      ", "AB", true},
      {"XAB12345", "ab", false},
      {"AB123456", "AB1234567", false},  // 9 characters never match an 8-character name
      {"AB123456", "AB123456", true},
      {"AB 23456", "AB ", true},         // trailing blanks match only blanks
      {"AB123456", "AB ", false},
      {"[B123456", "{b", false},         // only letters fold: '[' and '{' differ
      {"\x84X      ", "\x8Ex", false},   // code page 437 letters compare as they are
      {"\x84X      ", "\x84x", true},
      {"", "A", false},
  };
  for (const HardCase& test_case : cases) {
    EXPECT_EQ(hard_prefix_match(test_case.field, test_case.search), test_case.matches)
        << "field \"" << test_case.field << "\" search \"" << test_case.search << "\"";
  }
}

}  // namespace
}  // namespace tessary::search
