#include "web/display_text.h"

#include <cstdint>
#include <span>

#include "shell/ui_toolkit/graphics/code_page_437.h"
#include "web/catalogue.h"

namespace tessary::web {

std::string display_text(std::string_view stored) {
  std::string text = gfx::cp437_to_utf8(trimmed(stored));
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

std::string stored_text(std::string_view typed) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size());
  std::string text;
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::optional<char32_t> code_point = gfx::next_utf8(bytes, offset);
    const std::optional<unsigned char> byte = code_point ? gfx::unicode_to_cp437(*code_point) : std::nullopt;
    text += byte && *byte != 0 ? static_cast<char>(*byte) : '?';
  }
  return text;
}

std::string query_escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '_' || byte == '.' || byte == '~') {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0F];
    }
  }
  return escaped;
}

}  // namespace tessary::web
