// Text typed into the program: the window system (and the headless script)
// gives UTF-8; the program's characters are code page 437 bytes.
#pragma once

#include <string>
#include <string_view>

namespace tessary::tk {

// Each code point of `utf8` as its code page 437 byte. A malformed sequence
// and a character that code page 437 does not hold cannot be typed and are
// left out.
std::string typed_text_to_cp437(std::string_view utf8);

}  // namespace tessary::tk
