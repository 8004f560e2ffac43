#include "shell/stuff_keys.h"

#include <optional>

#include "shell/keyboard_table.h"

namespace tessary::shell {
namespace {

void type_key(platform::KeyboardBuffer& buffer, char character) {
  const std::optional<platform::Keystroke> keystroke = keystroke_for(character);
  if (keystroke) buffer.push(*keystroke);
}

}  // namespace

void stuff_keys(platform::KeyboardBuffer& buffer, char task_digit, std::string_view text) {
  type_key(buffer, task_digit);
  type_key(buffer, kCarriageReturn);
  // One place stays free for the carriage return that ends the name.
  constexpr std::size_t kRoomForName = platform::KeyboardBuffer::kCapacity - 1;
  for (const char character : text) {
    if (buffer.keystrokes().size() >= kRoomForName) break;
    type_key(buffer, character);
  }
  type_key(buffer, kCarriageReturn);
}

}  // namespace tessary::shell
