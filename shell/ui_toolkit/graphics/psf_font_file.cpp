#include "shell/ui_toolkit/graphics/psf_font_file.h"

#include <cstddef>

#include "platform/little_endian.h"
#include "shell/ui_toolkit/graphics/code_page_437.h"

namespace tessary::gfx {
namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr std::size_t kPsf2HeaderSize = 32;
constexpr int kMaxGlyphCount = 65536;
constexpr int kMaxGlyphSidePx = 64;

// Only the first glyph claiming a code point keeps it.
void claim(PsfFont& font, char32_t code_point, int glyph) {
  font.glyph_of_code_point.emplace(code_point, glyph);
}

void read_psf1_table(std::span<const std::uint8_t> table, PsfFont& font) {
  std::size_t offset = 0;
  for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
    bool in_sequence = false;
    while (offset + 1 < table.size()) {
      const char32_t value = platform::u16_at(table, offset);
      offset += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        in_sequence = true;
      } else if (!in_sequence) {
        claim(font, value, glyph);
      }
    }
  }
}


void read_psf2_table(std::span<const std::uint8_t> table, PsfFont& font) {
  std::size_t offset = 0;
  for (int glyph = 0; glyph < font.glyph_count && offset < table.size(); ++glyph) {
    bool in_sequence = false;
    while (offset < table.size()) {
      const std::uint8_t byte = table[offset];
      if (byte == 0xFF) {
        ++offset;
        break;
      }
      if (byte == 0xFE) {
        ++offset;
        in_sequence = true;
        continue;
      }
      const auto code_point = next_utf8(table, offset);
      if (code_point && !in_sequence) claim(font, *code_point, glyph);
    }
  }
}

bool take_glyphs(std::span<const std::uint8_t> bytes, std::size_t start, PsfFont& font,
                 std::string& error) {
  const std::size_t size = static_cast<std::size_t>(font.glyph_count) * font.bytes_per_glyph;
  if (start > bytes.size() || bytes.size() - start < size) {
    error = "glyph data cut short";
    return false;
  }
  font.glyphs.assign(bytes.begin() + start, bytes.begin() + start + size);
  return true;
}

std::optional<PsfFont> parse_psf1(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < kPsf1HeaderSize) {
    error = "PSF1 header cut short";
    return std::nullopt;
  }
  const std::uint8_t mode = bytes[2];
  PsfFont font;
  font.width_px = 8;
  font.height_px = bytes[3];
  font.glyph_count = (mode & 0x01) ? 512 : 256;
  font.bytes_per_glyph = font.height_px;
  if (font.height_px == 0) {
    error = "PSF1 glyph height 0";
    return std::nullopt;
  }
  if (!take_glyphs(bytes, kPsf1HeaderSize, font, error)) return std::nullopt;
  if (mode & 0x06) read_psf1_table(bytes.subspan(kPsf1HeaderSize + font.glyphs.size()), font);
  return font;
}

std::optional<PsfFont> parse_psf2(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < kPsf2HeaderSize) {
    error = "PSF2 header cut short";
    return std::nullopt;
  }
  const std::uint32_t header_size = platform::u32_at(bytes, 8);
  const std::uint32_t flags = platform::u32_at(bytes, 12);
  const std::uint32_t glyph_count = platform::u32_at(bytes, 16);
  const std::uint32_t bytes_per_glyph = platform::u32_at(bytes, 20);
  const std::uint32_t height = platform::u32_at(bytes, 24);
  const std::uint32_t width = platform::u32_at(bytes, 28);
  if (header_size < kPsf2HeaderSize || width == 0 || height == 0 || width > kMaxGlyphSidePx ||
      height > kMaxGlyphSidePx || glyph_count == 0 || glyph_count > kMaxGlyphCount ||
      bytes_per_glyph != height * ((width + 7) / 8)) {
    error = "PSF2 header values out of range";
    return std::nullopt;
  }
  PsfFont font;
  font.width_px = static_cast<int>(width);
  font.height_px = static_cast<int>(height);
  font.glyph_count = static_cast<int>(glyph_count);
  font.bytes_per_glyph = static_cast<int>(bytes_per_glyph);
  if (!take_glyphs(bytes, header_size, font, error)) return std::nullopt;
  if (flags & 0x01) read_psf2_table(bytes.subspan(header_size + font.glyphs.size()), font);
  return font;
}

}  // namespace

std::optional<PsfFont> parse_psf_font(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() >= 2 && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
    return parse_psf1(bytes, error);
  }
  if (bytes.size() >= 4 && bytes[0] == kPsf2Magic[0] && bytes[1] == kPsf2Magic[1] &&
      bytes[2] == kPsf2Magic[2] && bytes[3] == kPsf2Magic[3]) {
    return parse_psf2(bytes, error);
  }
  error = "not a PSF1 or PSF2 console font";
  return std::nullopt;
}

}  // namespace tessary::gfx
