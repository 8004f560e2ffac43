#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "support/temp_directory.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/hershey_font.h"
#include "view/display_module/drawing/shx_font.h"
#include "view/display_module/drawing/text_layout.h"

namespace tessary::drawing {
namespace {

TEST(FontText, SpecialCodes) {
  struct Case {
    std::string text;
    std::vector<TextCharacter> expected;
  };
  const TextCharacter A{'A', false, false};
  const std::vector<Case> cases = {
      {"A", {A}},
      {"%%d", {{kDegreeCode, false, false}}},
      {"%%P%%c", {{kPlusMinusCode, false, false}, {kDiameterCode, false, false}}},
      {"%%%", {{'%', false, false}}},
      {"50%", {{'5', false, false}, {'0', false, false}, {'%', false, false}}},
      {"%%", {{'%', false, false}, {'%', false, false}}},
      {"%%uA%%uA", {{'A', true, false}, A}},
      {"%%oA%%u%%oA", {{'A', false, true}, {'A', true, false}}},
      {"%%065", {A}},
      {"%%65B", {A, {'B', false, false}}},
      {"%%x", {{'x', false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decode_text(c.text), c.expected);
  }
}

// A font of two glyphs: 'A' a unit square's bottom edge, 'B' a vertical
// stroke; capital height 1, each 1 wide.
StrokeFont square_font() {
  StrokeFont font;
  Glyph a;
  a.strokes = {{{0, 0}, {1, 0}}};
  a.advance = {1, 0};
  font.set_glyph('A', a);
  Glyph b;
  b.strokes = {{{0, 0}, {0, 1}}};
  b.advance = {1, 0};
  font.set_glyph('B', b);
  return font;
}

Bounds2 bounds_of(const Strokes& strokes) {
  Bounds2 b;
  for (const auto& s : strokes) {
    for (const Vector2& p : s) b.add(p);
  }
  return b;
}

TEST(FontText, Justification) {
  const StrokeFont font = square_font();
  TextFonts fonts{&font, nullptr, nullptr};
  struct Case {
    std::string name;
    dwg::HorizontalAlignment horizontal;
    dwg::VerticalAlignment vertical;
    double xmin, ymin, xmax, ymax;
  };
  using H = dwg::HorizontalAlignment;
  using V = dwg::VerticalAlignment;
  // "AB" of height 2 is 4 wide; insertion (10, 0), alignment point (20, 0).
  const std::vector<Case> cases = {
      {"left", H::left, V::baseline, 10, 0, 12, 2},  // 'A' bottom edge 0..2, 'B' upright at 2
      {"centre", H::center, V::baseline, 18, 0, 20, 2},
      {"right", H::right, V::baseline, 16, 0, 18, 2},
      {"middle", H::middle, V::baseline, 18, -1, 20, 1},
      {"top left", H::left, V::top, 20, -2, 22, 0},
      {"aligned: height follows the span", H::aligned, V::baseline, 10, 0, 15, 5},
      {"fit: width follows the span", H::fit, V::baseline, 10, 0, 15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dwg::TextData text;
    text.insertion = {10, 0};
    text.alignment_point = {20, 0};
    text.height = 2;
    text.value = "AB";
    text.horizontal = c.horizontal;
    text.vertical = c.vertical;
    const Bounds2 b = bounds_of(layout_text(text, fonts));
    EXPECT_NEAR(b.xmin, c.xmin, 1e-9);
    EXPECT_NEAR(b.ymin, c.ymin, 1e-9);
    EXPECT_NEAR(b.xmax, c.xmax, 1e-9);
    EXPECT_NEAR(b.ymax, c.ymax, 1e-9);
  }
}

TEST(FontText, RotationWidthObliqueAndGeneration) {
  const StrokeFont font = square_font();
  TextFonts fonts{&font, nullptr, nullptr};
  struct Case {
    std::string name;
    double rotation, width_factor, oblique;
    std::uint8_t generation;
    double xmin, ymin, xmax, ymax;
  };
  const std::vector<Case> cases = {
      // Unturned, "AB" of height 1 covers x 0..1, y 0..1.
      {"turned a quarter", kPi / 2, 1, 0, 0, -1, 0, 0, 1},
      {"half as wide", 0, 0.5, 0, 0, 0, 0, 0.5, 1},
      {"slanted 45 degrees", 0, 1, kPi / 4, 0, 0, 0, 2, 1},
      {"backwards", 0, 1, 0, 2, -1, 0, 0, 1},
      {"upside down", 0, 1, 0, 4, 0, -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dwg::TextData text;
    text.height = 1;
    text.value = "AB";
    text.rotation = c.rotation;
    text.width_factor = c.width_factor;
    text.oblique_angle = c.oblique;
    text.generation = c.generation;
    const Bounds2 b = bounds_of(layout_text(text, fonts));
    EXPECT_NEAR(b.xmin, c.xmin, 1e-9);
    EXPECT_NEAR(b.ymin, c.ymin, 1e-9);
    EXPECT_NEAR(b.xmax, c.xmax, 1e-9);
    EXPECT_NEAR(b.ymax, c.ymax, 1e-9);
  }
}

TEST(FontText, UnderlineOverlineAndSymbols) {
  const StrokeFont font = square_font();
  TextFonts fonts{&font, nullptr, nullptr};
  dwg::TextData text;
  text.height = 1;
  text.value = "%%uAB%%u";
  const Strokes underlined = layout_text(text, fonts);
  ASSERT_EQ(underlined.size(), 3u);
  EXPECT_NEAR(underlined.back()[0].y, -0.2, 1e-12);
  EXPECT_NEAR(underlined.back()[1].x, 2, 1e-12);
  // Symbols the font lacks come from lines of our own.
  text.value = "%%d%%p%%c";
  EXPECT_GE(layout_text(text, fonts).size(), 6u);
  text.value = "";
  EXPECT_TRUE(layout_text(text, fonts).empty());
}

TEST(FontHershey, RecordsAndContinuationLines) {
  // Blank (32), then '!' with a two-point stroke, pen-up, a second stroke;
  // the third record goes on over a second line.
  const std::string text =
      "12345  1JZ\n"
      " 2345  6MWRFRT RRYQZ\n"
      " 3000  4H\\\n"
      "RFRU\n";
  const std::optional<StrokeFont> font = parse_hershey_font(text);
  ASSERT_TRUE(font.has_value());
  ASSERT_NE(font->glyph(32), nullptr);
  EXPECT_NEAR(font->glyph(32)->advance.x, 16.0 / 21, 1e-12);
  const Glyph* bang = font->glyph('!');
  ASSERT_NE(bang, nullptr);
  ASSERT_EQ(bang->strokes.size(), 2u);
  // 'F' is 12 above the baseline at 9: capital height 1 there.
  EXPECT_NEAR(bang->strokes[0][0].y, 1.0, 1e-12);
  ASSERT_NE(font->glyph('"'), nullptr);
  EXPECT_EQ(font->glyph('"')->strokes.size(), 1u);
  EXPECT_FALSE(parse_hershey_font("nothing here\n").has_value());
}

TEST(FontHershey, InstalledSimplexRoman) {
  FontLibrary fonts;
  const StrokeFont* roman = fonts.hershey("txt");
  if (roman == nullptr) GTEST_SKIP() << "Hershey fonts not installed";
  EXPECT_EQ(roman, fonts.hershey("ROMANS"));
  EXPECT_EQ(roman, fonts.hershey("no such font"));
  EXPECT_NE(roman, fonts.hershey("scriptc"));
  const Glyph* a = roman->glyph('A');
  ASSERT_NE(a, nullptr);
  Bounds2 b;
  for (const auto& s : a->strokes) {
    for (const Vector2& p : s) b.add(p);
  }
  EXPECT_NEAR(b.ymin, 0, 1e-12);
  EXPECT_NEAR(b.ymax, 1, 1e-12);
}

// Builders of compiled shape files.
void put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

std::vector<std::uint8_t> shape_record(const std::string& name, std::vector<std::uint8_t> bytes) {
  std::vector<std::uint8_t> record(name.begin(), name.end());
  record.push_back(0);
  record.insert(record.end(), bytes.begin(), bytes.end());
  return record;
}

std::vector<std::uint8_t> shapes_file(const std::vector<std::pair<int, std::vector<std::uint8_t>>>& shapes) {
  const std::string signature = "AutoCAD-86 shapes 1.0\r\n\x1A";
  std::vector<std::uint8_t> out(signature.begin(), signature.end());
  put16(out, shapes.front().first);
  put16(out, shapes.back().first);
  put16(out, static_cast<int>(shapes.size()));
  for (const auto& [number, record] : shapes) {
    put16(out, number);
    put16(out, static_cast<int>(record.size()));
  }
  for (const auto& [number, record] : shapes) out.insert(out.end(), record.begin(), record.end());
  return out;
}

// Parses a shape file built here; when TESSARY_FUZZ_SEEDS names a folder the
// file is also kept there, as a seed for the shape-file fuzz target.
auto parse_and_keep(const std::vector<std::uint8_t>& file) {
  if (const char* seeds = std::getenv("TESSARY_FUZZ_SEEDS"); seeds != nullptr && *seeds != '\0') {
    const std::string name = std::string("test-") + std::to_string(std::hash<std::string>{}(
                                 std::string(file.begin(), file.end()))) + ".shx";
    std::ofstream(std::filesystem::path(seeds) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  return parse_shx(file);
}

TEST(FontShx, TextFontWithVectorsArcsAndSubshapes) {
  // Above = 4: a vector of length 4 north is the capital height.
  const auto file = shapes_file({
      {0, shape_record("test font", {4, 1, 0, 0})},
      // 'L': pen down, 4 north, pen up, back 4 south, pen down, 2 east, end.
      {'L', shape_record("L", {1, 0x44, 2, 0x4C, 1, 0x20, 0})},
      // 'O': an octant arc of radius 2 all round, then 4 east with pen up.
      {'O', shape_record("O", {1, 10, 2, 0x00, 2, 0x40, 0})},
      // 'X': the 'L' as a subshape, then a displacement of (1, 1).
      {'X', shape_record("X", {7, 'L', 8, 1, 1, 0})},
  });
  const auto parsed = parse_and_keep(file);
  ASSERT_TRUE(std::holds_alternative<ShxFont>(parsed)) << std::get<ShxError>(parsed).message;
  const ShxFont& font = std::get<ShxFont>(parsed);
  EXPECT_TRUE(font.is_text_font);
  EXPECT_EQ(font.font.name(), "test font");
  const Glyph* l = font.font.glyph('L');
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->strokes.size(), 2u);
  EXPECT_EQ(l->strokes[0].back(), (Vector2{0, 1}));
  EXPECT_EQ(l->strokes[1].back(), (Vector2{0.5, 0}));
  EXPECT_EQ(l->advance, (Vector2{0.5, 0}));
  const Glyph* o = font.font.glyph('O');
  ASSERT_NE(o, nullptr);
  Bounds2 b;
  for (const Vector2& p : o->strokes[0]) b.add(p);
  EXPECT_NEAR(b.width(), 1.0, 1e-9);  // radius 2 of 4
  EXPECT_NEAR(o->advance.x, 1.0, 1e-9);
  const Glyph* x = font.font.glyph('X');
  ASSERT_NE(x, nullptr);
  // The L's two strokes, the displacement drawing on from the second.
  ASSERT_EQ(x->strokes.size(), 2u);
  EXPECT_EQ(x->strokes[1].back(), (Vector2{0.75, 0.25}));
}

TEST(FontShx, DamagedFilesAreErrorsNotCrashes) {
  const auto good = shapes_file({{0, shape_record("f", {4, 1, 0, 0})}, {'A', shape_record("A", {1, 0x44, 0})}});
  for (std::size_t length = 0; length < good.size(); ++length) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    (void)parse_shx(cut);  // must neither crash nor read past the end
  }
  EXPECT_TRUE(std::holds_alternative<ShxError>(parse_shx(std::vector<std::uint8_t>(40, 'x'))));
  // A shape that calls itself as a subshape, and a runaway of commands.
  const auto looping = shapes_file({{'A', shape_record("A", {7, 'A', 0})},
                                    {'B', shape_record("B", std::vector<std::uint8_t>(60000, 0x11))}});
  const auto parsed = parse_and_keep(looping);
  ASSERT_TRUE(std::holds_alternative<ShxFont>(parsed));
  EXPECT_FALSE(std::get<ShxFont>(parsed).is_text_font);
}

TEST(FontShx, BigFontTwoByteCodes) {
  const std::string signature = "AutoCAD-86 bigfont 1.0\r\n\x1A";
  std::vector<std::uint8_t> out(signature.begin(), signature.end());
  const auto info = shape_record("big", {8, 2, 0, 0, 0});
  const auto glyph = shape_record("k", {1, 0x84, 0});
  put16(out, 0);  // index size field
  put16(out, 2);  // entries
  put16(out, 1);  // lead byte ranges
  put16(out, 0x81);
  put16(out, 0x9F);
  const std::size_t index = out.size();
  const std::size_t data = index + 2 * 8;
  auto entry = [&](int code, const std::vector<std::uint8_t>& record, std::size_t offset) {
    put16(out, code);
    put16(out, static_cast<int>(record.size()));
    put16(out, static_cast<int>(offset & 0xFFFF));
    put16(out, static_cast<int>(offset >> 16));
  };
  entry(0, info, data);
  entry(0x8140, glyph, data + info.size());
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), glyph.begin(), glyph.end());
  const auto parsed = parse_and_keep(out);
  ASSERT_TRUE(std::holds_alternative<ShxFont>(parsed)) << std::get<ShxError>(parsed).message;
  const ShxFont& font = std::get<ShxFont>(parsed);
  EXPECT_EQ(font.kind, ShxKind::big_font);
  ASSERT_NE(font.font.glyph(0x8140), nullptr);
  EXPECT_EQ(font.font.glyph(0x8140)->advance, (Vector2{0, 1}));
  const std::vector<TextCharacter> decoded = decode_text("\x81\x40Z", &font.font);
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[0].code, 0x8140u);
}

TEST(FontLibrary, TrueFontsFromTheFontPathElseHershey) {
  const ::tessary::test_support::TempDirectory scratch("tessary-font-library");
  const std::filesystem::path& directory = scratch.path();
  const auto file = shapes_file({{0, shape_record("mine", {4, 1, 0, 0})}, {'A', shape_record("A", {1, 0x44, 0})}});
  {
    std::ofstream out(directory / "MYFONT.SHX", std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  FontLibrary fonts;
  const StrokeFont* shx = fonts.text_font("myfont", true, directory.string());
  ASSERT_NE(shx, nullptr);
  EXPECT_EQ(shx->name(), "mine");  // found without regard to case
  EXPECT_EQ(fonts.text_font("myfont", false, directory.string()), fonts.hershey("myfont"));
  EXPECT_EQ(fonts.text_font("other", true, directory.string()), fonts.hershey("other"));
  EXPECT_EQ(fonts.shx(directory.string(), "../etc/passwd"), nullptr);

  // A font path in DOS form goes through the drive map.
  platform::DriveMap map;
  map.set('F', directory);
  const platform::DosPaths paths(map, directory);
  FontLibrary mapped(FontLibrary::kDefaultHersheyDirectory, dos_font_finder(paths));
  ASSERT_NE(mapped.shx("F:\\", "MyFont"), nullptr);
  EXPECT_EQ(mapped.shx("F:\\", "MyFont")->font.name(), "mine");
  EXPECT_EQ(mapped.shx("G:\\FONTS", "MyFont"), nullptr);  // no such drive
  EXPECT_EQ(mapped.shx("F:\\", "..\\MyFont"), nullptr);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace tessary::drawing
