// Code page 437, the character set of the DOS-era files and of the screen
// texts: each byte's Unicode character, and text conversion for listings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessary::gfx {

// The Unicode code point that byte `byte` shows on a DOS screen (byte 0 is
// U+0000; 1..31 and 127 are the graphic symbols the screen shows for them).
char32_t cp437_to_unicode(unsigned char byte);

// The code page 437 byte that shows `code_point`, if there is one (typed
// characters arrive from the window system as Unicode).
std::optional<unsigned char> unicode_to_cp437(char32_t code_point);

// UTF-8 text of a code page 437 string, for transcripts and text listings.
std::string cp437_to_utf8(std::string_view text);

// Decodes the UTF-8 code point at `offset` and moves past it (font Unicode
// tables, text typed in the window). A malformed sequence, or one cut off by
// the end of `bytes`, gives nullopt and moves past the lead byte and the
// continuation bytes read before the fault, so a caller always advances.
std::optional<char32_t> next_utf8(std::span<const std::uint8_t> bytes, std::size_t& offset);

}  // namespace tessary::gfx
