#include "shell/ui_toolkit/backend/typed_text.h"

#include <cstdint>
#include <span>

#include "shell/ui_toolkit/graphics/code_page_437.h"

namespace tessary::tk {

std::string typed_text_to_cp437(std::string_view utf8) {
  const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
  std::string typed;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto code_point = gfx::next_utf8(text, offset);
    if (!code_point) continue;
    if (const auto byte = gfx::unicode_to_cp437(*code_point)) typed.push_back(static_cast<char>(*byte));
  }
  return typed;
}

}  // namespace tessary::tk
