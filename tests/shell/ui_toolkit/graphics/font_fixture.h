// Small console fonts written by the tests: PSF1 or PSF2 images with glyphs
// whose rows say which glyph they are, optionally with a Unicode table, and
// written plain or gzip-compressed.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessary::gfx::testing {

// Glyph g has every row equal to g's low byte, except row 0, which is 0x81
// so that no glyph is blank.
inline std::vector<std::uint8_t> glyph_bytes(int glyph_count, int height) {
  std::vector<std::uint8_t> bytes;
  for (int glyph = 0; glyph < glyph_count; ++glyph) {
    for (int row = 0; row < height; ++row) {
      bytes.push_back(row == 0 ? 0x81 : static_cast<std::uint8_t>(glyph));
    }
  }
  return bytes;
}

inline void append_u32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void append_utf8(std::vector<std::uint8_t>& bytes, char32_t code) {
  if (code < 0x80) {
    bytes.push_back(static_cast<std::uint8_t>(code));
  } else if (code < 0x800) {
    bytes.push_back(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
  } else {
    bytes.push_back(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
  }
}

// PSF2 of 8 x 16 glyphs; `table[g]` lists the code points glyph g shows (an
// empty table writes no table at all).
inline std::vector<std::uint8_t> psf2_font(int glyph_count,
                                           const std::vector<std::vector<char32_t>>& table) {
  std::vector<std::uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86};
  append_u32(bytes, 0);                    // version
  append_u32(bytes, 32);                   // header size
  append_u32(bytes, table.empty() ? 0 : 1);  // flags
  append_u32(bytes, static_cast<std::uint32_t>(glyph_count));
  append_u32(bytes, 16);  // bytes per glyph
  append_u32(bytes, 16);  // height
  append_u32(bytes, 8);   // width
  const auto glyphs = glyph_bytes(glyph_count, 16);
  bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
  for (int glyph = 0; !table.empty() && glyph < glyph_count; ++glyph) {
    if (glyph < static_cast<int>(table.size())) {
      for (const char32_t code : table[glyph]) append_utf8(bytes, code);
    }
    bytes.push_back(0xFF);
  }
  return bytes;
}

// PSF1 of 256 glyphs 8 x `height` with a Unicode table: glyph g shows `codes[g]`.
inline std::vector<std::uint8_t> psf1_font(int height, const std::vector<char32_t>& codes) {
  std::vector<std::uint8_t> bytes = {0x36, 0x04, 0x02, static_cast<std::uint8_t>(height)};
  const auto glyphs = glyph_bytes(256, height);
  bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
  for (int glyph = 0; glyph < 256; ++glyph) {
    if (glyph < static_cast<int>(codes.size())) {
      bytes.push_back(static_cast<std::uint8_t>(codes[glyph]));
      bytes.push_back(static_cast<std::uint8_t>(codes[glyph] >> 8));
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
  }
  return bytes;
}

inline std::filesystem::path fixture_path(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("tessary_font_" + std::to_string(::getpid()) + "_" + name);
}

inline std::filesystem::path write_plain(const std::string& name,
                                         const std::vector<std::uint8_t>& bytes) {
  const auto path = fixture_path(name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::filesystem::path write_gzip(const std::string& name,
                                        const std::vector<std::uint8_t>& bytes) {
  const auto path = fixture_path(name);
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
  return path;
}

}  // namespace tessary::gfx::testing
