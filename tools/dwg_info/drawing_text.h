// Drawing text in UTF-8: the bytes a drawing stores are in its code page
// (the header's CODEPAGE number, DOS 437 when unset).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessary::dwg_info {

// `text` converted from code page `code_page`; a byte the code page does
// not define becomes U+FFFD.
std::string drawing_text_to_utf8(std::string_view text, std::uint16_t code_page);

}  // namespace tessary::dwg_info
