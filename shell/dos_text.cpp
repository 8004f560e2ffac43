#include "shell/dos_text.h"

namespace tessary::shell {

std::string read_as_dos_text(std::string_view raw_bytes) {
  std::string text;
  text.reserve(raw_bytes.size());
  for (std::size_t i = 0; i < raw_bytes.size(); ++i) {
    const char byte = raw_bytes[i];
    if (byte == kDosEndOfText) break;
    if (byte == '\r' && i + 1 < raw_bytes.size() && raw_bytes[i + 1] == '\n') continue;
    text += byte;
  }
  return text;
}

std::string write_as_dos_text(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

}  // namespace tessary::shell
