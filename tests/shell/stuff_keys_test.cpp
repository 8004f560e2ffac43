// The keyboard table and stuff_keys: what AutoCAD's main menu receives.
#include "shell/stuff_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/keyboard_table.h"

namespace tessary::shell {
namespace {

TEST(KeyboardTableTest, EveryCharacterHasTheScanCodeOfItsKey) {
  struct Case {
    char character;
    std::uint8_t scan_code;
  };
  const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
  const std::uint8_t letter_codes[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                       0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                       0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
  std::vector<Case> cases = {{'\r', 0x1C}, {'-', 0x0C},  {'0', 0x0B},
                             {':', 0x27},  {'\\', 0x2B}, {'_', 0x0C}};
  for (char digit = '1'; digit <= '9'; ++digit) {
    cases.push_back({digit, static_cast<std::uint8_t>(0x02 + (digit - '1'))});
  }
  for (std::size_t index = 0; index < letters.size(); ++index) {
    cases.push_back({letters[index], letter_codes[index]});
  }
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(kKeyboardTableSize));
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(1, test.character));
    const auto keystroke = keystroke_for(test.character);
    ASSERT_TRUE(keystroke.has_value());
    EXPECT_EQ(keystroke->scan_code, test.scan_code);
    EXPECT_EQ(keystroke->character, test.character);
  }
}

TEST(KeyboardTableTest, CapitalsAreTypedAsSmallLettersAndOthersHaveNoKey) {
  const auto capital = keystroke_for('P');
  ASSERT_TRUE(capital.has_value());
  EXPECT_EQ(capital->character, 'p');
  EXPECT_EQ(capital->scan_code, 0x19);
  for (const char character : std::string(". /$\t\n@~") + '\0' + '\xE9' + '\x8E') {
    EXPECT_FALSE(keystroke_for(character).has_value()) << static_cast<int>(character);
  }
}

std::string typed(char task_digit, std::string_view text) {
  platform::KeyboardBuffer buffer;
  stuff_keys(buffer, task_digit, text);
  return buffer.characters();
}

TEST(StuffKeysTest, TypesTheTaskTheNameAndTwoCarriageReturns) {
  struct Case {
    char task;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {'2', "C:\\PLANS\\A1", "2\rc:\\plans\\a1\r"},
      // A dot in a directory name has no key and is left out.
      {'1', "C:\\DAM.3\\DM-1", "1\rc:\\dam3\\dm-1\r"},
      // Twelve characters fill the buffer with the closing carriage return.
      {'2', "C:\\D3\\DM-100", "2\rc:\\d3\\dm-100\r"},
      // Longer names lose the rest; the closing carriage return stays.
      {'2', "C:\\PLANS\\PUMPS\\P-101", "2\rc:\\plans\\pum\r"},
      // Skipped characters take no place.
      {'1', "A.B.C.D.E.F.G.H.I.J.K.L.M", "1\rabcdefghijkl\r"},
      {'1', "", "1\r\r"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(typed(test.task, test.text), test.expected);
  }
}

TEST(StuffKeysTest, KeystrokesCarryTheirScanCodes) {
  platform::KeyboardBuffer buffer;
  stuff_keys(buffer, kEditExistingDrawing, "A:");
  const auto keystrokes = buffer.keystrokes();
  ASSERT_EQ(keystrokes.size(), 5u);
  const std::uint8_t expected[] = {0x03, 0x1C, 0x1E, 0x27, 0x1C};
  for (std::size_t index = 0; index < keystrokes.size(); ++index) {
    EXPECT_EQ(keystrokes[index].scan_code, expected[index]) << index;
  }
}

}  // namespace
}  // namespace tessary::shell
