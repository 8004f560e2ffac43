#include "shell/ui_toolkit/graphics/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "font_fixture.h"
#include "shell/ui_toolkit/graphics/code_page_437.h"

namespace tessary::gfx {
namespace {

using testing::psf1_font;
using testing::psf2_font;
using testing::write_gzip;
using testing::write_plain;

// Which fixture glyph a code page 437 byte was given (row 1 holds its number).
int glyph_shown(const BitmapFont& font, unsigned char byte) { return font.glyph_row(byte, 1)[0]; }

TEST(BitmapFont, FontWithoutTableIsTakenInCodePageOrder) {
  const auto path = write_gzip("plain.psf.gz", psf2_font(256, {}));
  const BitmapFont font = BitmapFont::load(path);
  EXPECT_EQ(font.char_width(), 8);
  EXPECT_EQ(font.char_height(), 16);
  EXPECT_EQ(glyph_shown(font, 'A'), 'A');
  EXPECT_EQ(glyph_shown(font, 0xC4), 0xC4);
  EXPECT_TRUE(font.pixel_set('A', 0, 0));
  EXPECT_FALSE(font.pixel_set('A', 1, 0));
  EXPECT_FALSE(font.pixel_set('A', 8, 0));  // outside the cell
  std::filesystem::remove(path);
}

TEST(BitmapFont, UnicodeTablePlacesGlyphsInCodePage437Order) {
  // Glyph 1 shows 'A', glyph 2 shows U+00C7 (CP437 0x80) and U+2500 (0xC4),
  // glyph 3 shows '?' (the replacement), glyph 4 the middle dot.
  std::vector<std::vector<char32_t>> table(300);
  table[1] = {U'A'};
  table[2] = {0x00C7, 0x2500};
  table[3] = {U'?'};
  table[4] = {0x00B7};
  table[299] = {U'Z'};
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "gzip" : "plain");
    const auto bytes = psf2_font(300, table);
    const auto path = compressed ? write_gzip("table.psf.gz", bytes) : write_plain("table.psf", bytes);
    const BitmapFont font = BitmapFont::load(path);
    EXPECT_EQ(glyph_shown(font, 'A'), 1);
    EXPECT_EQ(glyph_shown(font, 0x80), 2);
    EXPECT_EQ(glyph_shown(font, 0xC4), 2);
    EXPECT_EQ(font.glyph_row('Z', 1)[0], 299 & 0xFF);
    EXPECT_EQ(glyph_shown(font, 0xFA), 4);  // U+00B7
    EXPECT_EQ(glyph_shown(font, 0xF9), 4);  // U+2219 drawn as the middle dot
    EXPECT_EQ(glyph_shown(font, 'b'), 3);   // missing: the replacement glyph
    EXPECT_GT(font.missing_glyph_count(), 0);
    std::filesystem::remove(path);
  }
}

TEST(BitmapFont, MissingBlockCharactersAreDrawnByGeometry) {
  std::vector<std::vector<char32_t>> table(4);
  table[1] = {U'?'};
  const auto path = write_plain("blocks.psf", psf2_font(4, table));
  const BitmapFont font = BitmapFont::load(path);
  // 0xDF upper half, 0xDC lower half, 0xDB full block.
  EXPECT_TRUE(font.pixel_set(0xDF, 3, 0));
  EXPECT_FALSE(font.pixel_set(0xDF, 3, 8));
  EXPECT_FALSE(font.pixel_set(0xDC, 3, 7));
  EXPECT_TRUE(font.pixel_set(0xDC, 3, 8));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_TRUE(font.pixel_set(0xDB, x, y));
  }
  std::filesystem::remove(path);
}

TEST(BitmapFont, Psf1FontWithTableLoads) {
  std::vector<char32_t> codes(256, 0xFFFE);  // most glyphs claim nothing
  codes[7] = U'A';
  codes[9] = U'?';
  const auto path = write_gzip("psf1.psf.gz", psf1_font(14, codes));
  const BitmapFont font = BitmapFont::load(path);
  EXPECT_EQ(font.char_width(), 8);
  EXPECT_EQ(font.char_height(), 14);
  EXPECT_EQ(glyph_shown(font, 'A'), 7);
  EXPECT_EQ(glyph_shown(font, 'B'), 9);
  std::filesystem::remove(path);
}

struct DamageCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* reason;
};

TEST(BitmapFont, BadFilesGiveAClearErrorNamingTheFile) {
  std::vector<std::uint8_t> cut = psf2_font(256, {});
  cut.resize(1000);
  std::vector<std::uint8_t> bad_size = psf2_font(256, {});
  bad_size[20] = 17;  // bytes per glyph no longer height * row bytes
  const DamageCase cases[] = {
      {"empty", {}, "not a PSF1 or PSF2"},
      {"text file", {'h', 'e', 'l', 'l', 'o'}, "not a PSF1 or PSF2"},
      {"glyphs cut short", cut, "cut short"},
      {"header cut short", {0x72, 0xB5, 0x4A, 0x86, 0, 0}, "cut short"},
      {"inconsistent header", bad_size, "out of range"},
      {"PSF1 cut short", {0x36, 0x04, 0x00, 0x10, 0x00}, "cut short"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = write_gzip("damaged.psf.gz", c.bytes);
    std::string error;
    EXPECT_FALSE(BitmapFont::try_load(path, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_THROW(BitmapFont::load(path), FontError);
    std::filesystem::remove(path);
  }
}

TEST(BitmapFont, MissingFileNamesThePathAndThePackage) {
  std::string error;
  EXPECT_FALSE(BitmapFont::try_load("/nonexistent/Uni2-VGA16.psf.gz", error));
  EXPECT_NE(error.find("/nonexistent/Uni2-VGA16.psf.gz"), std::string::npos);
  EXPECT_NE(error.find("console-setup-linux"), std::string::npos);
  try {
    BitmapFont::load("/nonexistent/font.psf");
    FAIL() << "no exception";
  } catch (const FontError& failure) {
    EXPECT_NE(std::string(failure.what()).find("/nonexistent/font.psf"), std::string::npos);
  }
}

TEST(BitmapFont, DefaultFontIsTheInstalledVgaFace) {
  const auto paths = BitmapFont::default_font_paths();
  bool installed = false;
  for (const auto& path : paths) installed = installed || std::filesystem::exists(path);
  if (!installed) GTEST_SKIP() << "no console font installed (package console-setup-linux)";
  ::unsetenv("TESSARY_FONT");
  const BitmapFont font = BitmapFont::load_default();
  EXPECT_EQ(font.char_width(), 8);
  EXPECT_EQ(font.char_height(), 16);
  // Every letter, digit and box-drawing character has a glyph of its own.
  for (const int byte : {int{'A'}, int{'z'}, int{'0'}, int{':'}, 0xC4, 0xB3, 0xDA, 0xBF, 0xDB, 0xDF}) {
    bool any = false;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) any = any || font.pixel_set(static_cast<unsigned char>(byte), x, y);
    }
    EXPECT_TRUE(any) << byte;
  }
  EXPECT_LE(font.missing_glyph_count(), 32);  // only some control-code symbols
  bool differs = false;
  for (int y = 0; y < 16; ++y) differs = differs || font.glyph_row('A', y)[0] != font.glyph_row('B', y)[0];
  EXPECT_TRUE(differs);
}

TEST(BitmapFont, DefaultFontFollowsTheEnvironment) {
  ::setenv("TESSARY_FONT", "/nonexistent/chosen.psf", 1);
  EXPECT_THROW(BitmapFont::load_default(), FontError);
  ::unsetenv("TESSARY_FONT");
}

// The one UTF-8 decoder behind font Unicode tables and typed text.
TEST(CodePage437, Utf8DecodingStepsOverADamagedSequence) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::optional<char32_t>> code_points;
  };
  const Case cases[] = {
      {"ascii", "A1", {U'A', U'1'}},
      {"two, three and four bytes", "\xC3\x87\xE2\x94\x80\xF0\x9F\x98\x80", {U'\u00C7', U'\u2500', U'\U0001F600'}},
      {"stray continuation byte", "\x80Z", {std::nullopt, U'Z'}},
      {"sequence cut off by the end", "Z\xE2\x94", {U'Z', std::nullopt}},
      {"lead byte followed by ascii", "\xC3" "A", {std::nullopt, U'A'}},
  };
  for (const Case& test : cases) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(test.bytes.data()),
                                              test.bytes.size());
    std::vector<std::optional<char32_t>> decoded;
    for (std::size_t offset = 0; offset < bytes.size();) decoded.push_back(next_utf8(bytes, offset));
    EXPECT_EQ(decoded, test.code_points) << test.name;
  }
}

TEST(CodePage437, TextConvertsToUtf8) {
  EXPECT_EQ(cp437_to_utf8("A100 \x80\xC4\xDB\xE1\xFA"), "A100 \u00C7\u2500\u2588\u00DF\u00B7");
  EXPECT_EQ(cp437_to_unicode(0x01), U'\u263A');
  EXPECT_EQ(cp437_to_unicode(0xFF), U'\u00A0');
}

}  // namespace
}  // namespace tessary::gfx
