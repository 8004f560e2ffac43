#include "shell/keyboard_table.h"

#include <array>
#include <cstdint>

namespace tessary::shell {
namespace {

struct KeyEntry {
  char character;
  std::uint8_t scan_code;
};

constexpr std::array<KeyEntry, kKeyboardTableSize> kKeyboardTable = {{
    {kCarriageReturn, 0x1C},
    {'-', 0x0C},
    {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06},
    {'6', 0x07}, {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B},
    {'q', 0x10}, {'w', 0x11}, {'e', 0x12}, {'r', 0x13}, {'t', 0x14},
    {'y', 0x15}, {'u', 0x16}, {'i', 0x17}, {'o', 0x18}, {'p', 0x19},
    {'a', 0x1E}, {'s', 0x1F}, {'d', 0x20}, {'f', 0x21}, {'g', 0x22},
    {'h', 0x23}, {'j', 0x24}, {'k', 0x25}, {'l', 0x26},
    {'z', 0x2C}, {'x', 0x2D}, {'c', 0x2E}, {'v', 0x2F}, {'b', 0x30},
    {'n', 0x31}, {'m', 0x32},
    {':', 0x27},
    {'\\', 0x2B},
    {'_', 0x0C},
}};

}  // namespace

std::optional<platform::Keystroke> keystroke_for(char character) {
  // Only ASCII capitals fold; bytes of the upper code page stay as they are.
  const char typed = character >= 'A' && character <= 'Z'
                         ? static_cast<char>(character - 'A' + 'a')
                         : character;
  for (const KeyEntry& entry : kKeyboardTable) {
    if (entry.character == typed) return platform::Keystroke{entry.scan_code, typed};
  }
  return std::nullopt;
}

}  // namespace tessary::shell
