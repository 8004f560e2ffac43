// Console font files come from the system, but a damaged one must give an
// error, never a crash: feeds arbitrary bytes to the PSF reader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "shell/ui_toolkit/graphics/psf_font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto font = tessary::gfx::parse_psf_font(std::span<const std::uint8_t>(data, size), error);
  if (font) {
    // The glyph data must be as large as the header promised.
    if (font->glyphs.size() !=
        static_cast<std::size_t>(font->glyph_count) * static_cast<std::size_t>(font->bytes_per_glyph)) {
      __builtin_trap();
    }
    for (const auto& [code_point, glyph] : font->glyph_of_code_point) {
      if (glyph < 0 || glyph >= font->glyph_count) __builtin_trap();
    }
  }
  return 0;
}
