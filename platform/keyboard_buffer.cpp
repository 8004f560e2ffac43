#include "platform/keyboard_buffer.h"

#include <cstdlib>
#include <fstream>

namespace tessary::platform {

bool KeyboardBuffer::push(Keystroke keystroke) {
  if (full()) return false;
  keystrokes_[count_++] = keystroke;
  return true;
}

std::string KeyboardBuffer::characters() const {
  std::string text;
  text.reserve(count_);
  for (const Keystroke& keystroke : keystrokes()) text.push_back(keystroke.character);
  return text;
}

bool KeyboardBuffer::write_hand_over(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string text = characters();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return static_cast<bool>(out);
}

KeysHandOver KeyboardBuffer::hand_over_to_environment() const {
  const char* file = std::getenv(kKeysOutVariable);
  if (file == nullptr || *file == '\0') return KeysHandOver::not_requested;
  return write_hand_over(file) ? KeysHandOver::written : KeysHandOver::failed;
}

}  // namespace tessary::platform
