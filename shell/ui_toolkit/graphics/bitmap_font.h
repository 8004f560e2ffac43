// The screen font: 256 glyphs in code page 437 order, 8 x 16 pixel cells,
// loaded from a Linux console font (PSF1 or PSF2, plain or gzip-compressed as
// Debian ships them in /usr/share/consolefonts).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessary::gfx {

// A font that cannot be loaded; the message names the file and the reason.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BitmapFont {
 public:
  // Fonts are referenced by the text runs a surface keeps: they move, but a
  // font drawn with must stay alive while the surface lists its texts.
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;
  BitmapFont(BitmapFont&&) = default;
  BitmapFont& operator=(BitmapFont&&) = default;

  // Loads a PSF1 or PSF2 font. Glyphs are placed in code page 437 order
  // through the font's Unicode table; a font without one is taken to be in
  // that order already. Throws FontError (with the path) on a missing,
  // unreadable or damaged file.
  static BitmapFont load(const std::filesystem::path& path);
  // The same, reporting the failure in `error` instead of throwing.
  static std::optional<BitmapFont> try_load(const std::filesystem::path& path,
                                            std::string& error);
  // The screen font: $TESSARY_FONT when set, else the first installed of
  // default_font_paths(). Throws FontError naming the package to install.
  static BitmapFont load_default();
  static std::vector<std::filesystem::path> default_font_paths();

  // The glyph cell; every character has the same cell (fh and cw).
  int char_width() const { return width_px_; }
  int char_height() const { return height_px_; }
  int text_width(std::size_t length) const { return static_cast<int>(length) * width_px_; }

  // Row `row` (0 = top) of the glyph of code page 437 byte `byte`, most
  // significant bit = leftmost pixel, bytes_per_row() bytes.
  std::span<const std::uint8_t> glyph_row(unsigned char byte, int row) const;
  bool pixel_set(unsigned char byte, int x, int y) const;
  int bytes_per_row() const { return bytes_per_row_; }

  // Bytes of code page 437 that the font had no glyph for (drawn as the
  // font's replacement glyph).
  int missing_glyph_count() const { return missing_glyphs_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  BitmapFont() = default;

  std::filesystem::path path_;
  int width_px_ = 0;
  int height_px_ = 0;
  int bytes_per_row_ = 0;
  int missing_glyphs_ = 0;
  // 256 glyphs of height_px_ rows of bytes_per_row_ bytes.
  std::vector<std::uint8_t> glyphs_;
};

}  // namespace tessary::gfx
