// The Linux console font formats PSF1 and PSF2: glyph bitmaps and the
// optional Unicode table that says which characters each glyph shows.
//
// PSF1: magic 36 04, mode byte (bit 0: 512 glyphs, bits 1-2: Unicode table),
// glyph height byte; 8 pixel wide glyphs of `height` bytes; the table holds,
// per glyph, little-endian 16-bit code points ended by FFFF (FFFE starts
// multi-character sequences, which are skipped).
// PSF2: magic 72 B5 4A 86 and seven little-endian 32-bit fields (version,
// header size, flags, glyph count, bytes per glyph, height, width); bit 0 of
// the flags says a table follows, UTF-8 code points per glyph ended by FF
// (FE starts sequences).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessary::gfx {

struct PsfFont {
  int width_px = 0;
  int height_px = 0;
  int glyph_count = 0;
  int bytes_per_glyph = 0;        // height_px * bytes per row
  std::vector<std::uint8_t> glyphs;  // glyph_count * bytes_per_glyph
  // Single code points to the glyph that shows them; empty without a table.
  std::map<char32_t, int> glyph_of_code_point;
};

// Parses an uncompressed PSF1 or PSF2 image; nullopt with `error` set when the
// bytes are not a font or are cut short.
std::optional<PsfFont> parse_psf_font(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace tessary::gfx
