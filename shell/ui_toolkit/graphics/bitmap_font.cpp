#include "shell/ui_toolkit/graphics/bitmap_font.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "shell/ui_toolkit/graphics/code_page_437.h"
#include "shell/ui_toolkit/graphics/psf_font_file.h"

namespace tessary::gfx {
namespace {

constexpr std::size_t kMaxFontFileBytes = 8 * 1024 * 1024;
constexpr const char* kFontPackageHint = "font package console-setup-linux not installed?";

// Reads a whole file, inflating it when it is gzip-compressed (zlib reads
// plain files through the same calls).
std::optional<std::vector<std::uint8_t>> read_font_file(const std::filesystem::path& path,
                                                        std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    error = "font file " + path.string() + " not found (" + kFontPackageHint + ")";
    return std::nullopt;
  }
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "font file " + path.string() + " cannot be opened";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[16384];
  for (;;) {
    const int got = gzread(file, buffer, sizeof buffer);
    if (got < 0) {
      gzclose(file);
      error = "font file " + path.string() + " is damaged (bad compressed data)";
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > kMaxFontFileBytes) {
      gzclose(file);
      error = "font file " + path.string() + " is too large for a console font";
      return std::nullopt;
    }
  }
  gzclose(file);
  return bytes;
}

// Look-alikes for characters a console font may lack.
char32_t substitute_for(char32_t code_point) {
  switch (code_point) {
    case 0x0000: return U' ';
    case 0x00A0: return U' ';
    case 0x2219: return 0x00B7;  // bullet operator -> middle dot
    case 0x2022: return 0x00B7;
    case 0x03B2: return 0x00DF;  // beta drawn as sharp s, as DOS fonts did
    case 0x2126: return 0x03A9;
    case 0x25BA: return 0x25B6;  // pointers drawn as the solid triangles
    case 0x25C4: return 0x25C0;
    default: return U'?';
  }
}

// Block and shade characters are pure geometry; many console fonts lack some
// of them, so a missing one is drawn here instead. Returns false for any
// other character.
bool synthesize_block(char32_t code_point, int width, int height, int bytes_per_row,
                      std::uint8_t* glyph) {
  auto set = [&](int x, int y) {
    glyph[y * bytes_per_row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool on = false;
      switch (code_point) {
        case 0x2580: on = y < height / 2; break;   // upper half
        case 0x2584: on = y >= height / 2; break;  // lower half
        case 0x2588: on = true; break;             // full block
        case 0x258C: on = x < width / 2; break;    // left half
        case 0x2590: on = x >= width / 2; break;   // right half
        case 0x2591: on = (x + 2 * (y % 2)) % 4 == 0; break;  // light shade
        case 0x2592: on = (x + y) % 2 == 0; break;             // medium shade
        case 0x2593: on = (x + 2 * (y % 2)) % 4 != 0; break;  // dark shade
        case 0x25A0: on = y >= height / 4 && y < height * 3 / 4 && x >= 1 && x < width - 1; break;
        default: return false;
      }
      if (on) set(x, y);
    }
  }
  return true;
}

}  // namespace

std::optional<BitmapFont> BitmapFont::try_load(const std::filesystem::path& path,
                                               std::string& error) {
  const auto bytes = read_font_file(path, error);
  if (!bytes) return std::nullopt;
  std::string parse_error;
  auto psf = parse_psf_font(*bytes, parse_error);
  if (!psf) {
    error = "font file " + path.string() + " is damaged: " + parse_error;
    return std::nullopt;
  }

  BitmapFont font;
  font.path_ = path;
  font.width_px_ = psf->width_px;
  font.height_px_ = psf->height_px;
  font.bytes_per_row_ = (psf->width_px + 7) / 8;
  font.glyphs_.assign(static_cast<std::size_t>(256) * psf->bytes_per_glyph, 0);

  auto find_glyph = [&](char32_t code_point) -> std::optional<int> {
    const auto found = psf->glyph_of_code_point.find(code_point);
    if (found == psf->glyph_of_code_point.end()) return std::nullopt;
    return found->second;
  };

  for (int byte = 0; byte < 256; ++byte) {
    int glyph = byte;
    if (!psf->glyph_of_code_point.empty()) {
      const char32_t wanted = cp437_to_unicode(static_cast<unsigned char>(byte));
      auto index = find_glyph(wanted);
      if (!index) {
        std::uint8_t* const target =
            font.glyphs_.data() + static_cast<std::ptrdiff_t>(byte) * psf->bytes_per_glyph;
        if (synthesize_block(wanted, font.width_px_, font.height_px_, font.bytes_per_row_,
                             target)) {
          continue;
        }
        index = find_glyph(substitute_for(wanted));
        if (wanted != 0x0000 && wanted != 0x00A0) ++font.missing_glyphs_;
      }
      glyph = index.value_or(-1);
    }
    if (glyph < 0 || glyph >= psf->glyph_count) continue;  // stays blank
    std::copy_n(psf->glyphs.begin() + static_cast<std::ptrdiff_t>(glyph) * psf->bytes_per_glyph,
                psf->bytes_per_glyph,
                font.glyphs_.begin() + static_cast<std::ptrdiff_t>(byte) * psf->bytes_per_glyph);
  }
  return font;
}

BitmapFont BitmapFont::load(const std::filesystem::path& path) {
  std::string error;
  auto font = try_load(path, error);
  if (!font) throw FontError(error);
  return std::move(*font);
}

std::vector<std::filesystem::path> BitmapFont::default_font_paths() {
  // Uni2-VGA16 is the IBM VGA 8 x 16 face with a Unicode table that covers
  // every character of code page 437 (box drawing, blocks, Greek, symbols).
  return {
      "/usr/share/consolefonts/Uni2-VGA16.psf.gz",
      "/usr/share/consolefonts/Lat15-VGA16.psf.gz",
      "/usr/share/kbd/consolefonts/default8x16.psfu.gz",
      "/usr/share/kbd/consolefonts/default8x16.psf.gz",
  };
}

BitmapFont BitmapFont::load_default() {
  if (const char* chosen = std::getenv("TESSARY_FONT"); chosen != nullptr && *chosen != '\0') {
    return load(chosen);
  }
  std::string error;
  for (const auto& path : default_font_paths()) {
    std::error_code code;
    if (!std::filesystem::exists(path, code)) continue;
    if (auto font = try_load(path, error)) return std::move(*font);
  }
  if (error.empty()) {
    error = "no console font found at " + default_font_paths().front().string() + " (" +
            kFontPackageHint + ")";
  }
  throw FontError(error);
}

std::span<const std::uint8_t> BitmapFont::glyph_row(unsigned char byte, int row) const {
  if (row < 0 || row >= height_px_) return {};
  const std::size_t offset =
      (static_cast<std::size_t>(byte) * height_px_ + row) * bytes_per_row_;
  return std::span<const std::uint8_t>(glyphs_).subspan(offset, bytes_per_row_);
}

bool BitmapFont::pixel_set(unsigned char byte, int x, int y) const {
  if (x < 0 || x >= width_px_ || y < 0 || y >= height_px_) return false;
  const auto row = glyph_row(byte, y);
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace tessary::gfx
