// The Fast View file's bytes: headers, run-length coding of plane lines, the
// check a reader makes and the decoding of damaged data.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/ui_toolkit/graphics/palette.h"
#include "view/fast_view_files.h"
#include "view/fast_view_image.h"

namespace tessary::view {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes coded(const Bytes& line) {
  Bytes out;
  append_coded_plane_line(line, out);
  return out;
}

struct RunCase {
  const char* name;
  Bytes line;
  Bytes expected;
};

TEST(FastViewRunLength, PlaneLinesAreCodedGreedilyWithRunsOfAtMost63) {
  const std::vector<RunCase> cases = {
      {"64 equal low bytes", Bytes(64, 0x55), {255, 0x55, 0x55}},
      {"64 equal high bytes", Bytes(64, 0xF0), {255, 0xF0, 193, 0xF0}},
      {"63 equal bytes", Bytes(63, 0x55), {255, 0x55}},
      {"63 equal high bytes", Bytes(63, 0xC0), {255, 0xC0}},
      {"126 equal bytes", Bytes(126, 7), {255, 7, 255, 7}},
      {"single low byte", {0xBF}, {0xBF}},
      {"single high byte", {0xC0}, {193, 0xC0}},
      {"pair", {9, 9}, {194, 9}},
      {"mixed", {1, 2, 2, 200, 3, 3, 3}, {1, 194, 2, 193, 200, 195, 3}},
      {"empty", {}, {}},
  };
  for (const RunCase& test : cases) EXPECT_EQ(coded(test.line), test.expected) << test.name;
}

TEST(FastViewRunLength, RowsDecodeBackAndDamageIsAStatus) {
  Bytes data = coded(Bytes(64, 0xF0));
  const Bytes second = coded({1, 2, 3});
  data.insert(data.end(), second.begin(), second.end());
  MemoryBytes source(data);
  Bytes row(64);
  EXPECT_EQ(decode_row(source, row), RowStatus::complete);
  EXPECT_EQ(row, Bytes(64, 0xF0));
  Bytes short_row(3);
  EXPECT_EQ(decode_row(source, short_row), RowStatus::complete);
  EXPECT_EQ(short_row, (Bytes{1, 2, 3}));
  EXPECT_EQ(decode_row(source, short_row), RowStatus::truncated);

  // A run longer than the row fills the row and stops there.
  const Bytes overlong = {255, 4};
  MemoryBytes run_source(overlong);
  Bytes small(10, 0);
  EXPECT_EQ(decode_row(run_source, small), RowStatus::overrun);
  EXPECT_EQ(small, Bytes(10, 4));
  // A run marker at the very end has no byte to repeat.
  const Bytes dangling = {1, 200};
  MemoryBytes dangling_source(dangling);
  EXPECT_EQ(decode_row(dangling_source, small), RowStatus::truncated);
}

gfx::DeviceFacts sixteen_colours() { return gfx::DeviceFacts{}; }

TEST(FastViewHeaders, WalletFileOfASixteenColourScreen) {
  gfx::ScreenSurface screen;
  const Bytes file = encode_fast_view(screen, gfx::Rect{1, 30, 162, 151}, {1, 30}, sixteen_colours());
  ASSERT_GE(file.size(), kFastViewHeadersBytes);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 16), std::string("FastView V1.0  \0", 16));
  for (std::size_t at = 16; at < 100; ++at) ASSERT_EQ(file[at], 0) << at;
  const Bytes expected_start = {10, 2, 1, 1, 1, 0, 30, 0, 161, 0, 150, 0, 0x80, 2, 0xE0, 1};
  EXPECT_EQ(Bytes(file.begin() + 100, file.begin() + 116), expected_start);
  for (std::size_t colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(file[116 + 3 * colour], gfx::kPalette[colour].red);
    EXPECT_EQ(file[116 + 3 * colour + 1], gfx::kPalette[colour].green);
    EXPECT_EQ(file[116 + 3 * colour + 2], gfx::kPalette[colour].blue);
  }
  EXPECT_EQ(file[164], 0);
  EXPECT_EQ(file[165], 4);                    // planes
  EXPECT_EQ(file[166] | file[167] << 8, 21);  // bytes per plane line
  for (std::size_t at = 168; at < 228; ++at) ASSERT_EQ(file[at], 0) << at;

  // A black screen: every plane line is 21 zero bytes, (213, 0); 121 rows
  // of 4 plane lines.
  EXPECT_EQ(file.size(), kFastViewHeadersBytes + 121 * 4 * 2);
  EXPECT_EQ(file[228], 192 + 21);
  EXPECT_EQ(file[229], 0);

  const FastViewCheck check = check_fast_view(file, sixteen_colours());
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.width, 160);
  EXPECT_EQ(check.height, 120);
}

Bytes wallet_headers() {
  ImageHeader header;
  header.xmin = 1;
  header.ymin = 30;
  header.xmax = 161;
  header.ymax = 150;
  header.bytes_per_plane_line = 21;
  const auto bytes = encode_headers(header);
  return Bytes(bytes.begin(), bytes.end());
}

TEST(FastViewCheck, StatusBits) {
  struct Case {
    const char* name;
    void (*damage)(Bytes&);
    gfx::DeviceFacts screen;
    int status;
  };
  const gfx::DeviceFacts packed{640, 480, 4, 1, gfx::DeviceTechnology::packed};
  const gfx::DeviceFacts planar_two_bits{640, 480, 2, 4, gfx::DeviceTechnology::planar};
  const std::vector<Case> cases = {
      {"valid", [](Bytes&) {}, {}, 0},
      {"signature differs, PCX header valid", [](Bytes& b) { b[8] = 'v'; }, {}, kNotFastView},
      {"signature's blanks missing", [](Bytes& b) { b[14] = 0; }, {}, kNotFastView},
      {"shorter than the headers", [](Bytes& b) { b.resize(227); }, {}, kNotFastView},
      {"empty", [](Bytes& b) { b.clear(); }, {}, kNotFastView},
      {"not manufacturer 10", [](Bytes& b) { b[100] = 11; }, {}, kNotCodedImage},
      {"not run-length coded", [](Bytes& b) { b[102] = 0; }, {}, kNotCodedImage},
      {"maximum before minimum", [](Bytes& b) { b[108] = 0; }, {}, kNotCodedImage},
      {"plane lines too short", [](Bytes& b) { b[166] = 20; }, {}, kNotCodedImage},
      {"five planes", [](Bytes& b) { b[165] = 5; }, {}, kNotCodedImage | kOtherPlaneCount},
      {"another bit count", [](Bytes&) {}, planar_two_bits, kOtherBitsPerPixel},
      {"four planes on a packed screen", [](Bytes&) {}, packed, kOtherBitsPerPixel | kOtherPlaneCount},
      {"one plane of 4 bits on a packed screen", [](Bytes& b) { b[103] = 4; b[165] = 1; b[166] = 81; }, packed, 0},
      {"one plane on a planar screen", [](Bytes& b) { b[165] = 1; }, {}, kOtherPlaneCount},
  };
  for (const Case& test : cases) {
    Bytes bytes = wallet_headers();
    test.damage(bytes);
    EXPECT_EQ(check_fast_view(bytes, test.screen).status, test.status) << test.name;
  }
}

// A screen with a pattern of every colour, so that all four planes differ.
void paint_pattern(gfx::ScreenSurface& screen) {
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      screen.put_pixel_raw(x, y, static_cast<std::uint8_t>((x / 3 + y / 5 + (x * y) % 7) & 15));
    }
  }
}

TEST(FastViewImage, DrawingTheFileGivesBackTheRectangle) {
  gfx::ScreenSurface screen;
  paint_pattern(screen);
  const gfx::Rect area{37, 11, 37 + 203, 11 + 77};  // odd width: the last byte has padding bits
  const Bytes file = encode_fast_view(screen, area, {0, 0}, {});
  const ImageHeader header = decode_image_header(std::span(file).subspan(100).first<kImageHeaderBytes>());
  EXPECT_EQ(header.bytes_per_plane_line, (203 + 7) / 8);

  gfx::ScreenSurface shown;
  MemoryBytes data{std::span(file).subspan(kFastViewHeadersBytes)};
  ASSERT_EQ(draw_fast_view(header, data, shown, {300, 400}), DrawStatus::drawn);
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      if (400 + y >= shown.height()) continue;  // rows below the screen are clipped off
      ASSERT_EQ(shown.pixel(300 + x, 400 + y), screen.pixel(area.left + x, area.top + y)) << x << "," << y;
    }
  }
  EXPECT_EQ(shown.pixel(299, 400), 0);
}

TEST(FastViewImage, DamagedDataStopsAtTheDamagedRow) {
  gfx::ScreenSurface screen;
  paint_pattern(screen);
  Bytes file = encode_fast_view(screen, gfx::Rect{0, 0, 64, 10}, {0, 0}, {});
  const ImageHeader header = decode_image_header(std::span(file).subspan(100).first<kImageHeaderBytes>());
  file.resize(file.size() - 5);
  gfx::ScreenSurface shown;
  MemoryBytes data{std::span(file).subspan(kFastViewHeadersBytes)};
  EXPECT_EQ(draw_fast_view(header, data, shown, {0, 0}), DrawStatus::damaged_data);
  EXPECT_EQ(shown.pixel(5, 0), screen.pixel(5, 0));

  ImageHeader hostile = header;
  hostile.planes = 200;
  MemoryBytes nothing(std::span<const std::uint8_t>{});
  EXPECT_EQ(draw_fast_view(hostile, nothing, shown, {0, 0}), DrawStatus::unusable_header);
  hostile = header;
  hostile.bytes_per_plane_line = 7;  // 64 pixels need 8
  EXPECT_EQ(draw_fast_view(hostile, nothing, shown, {0, 0}), DrawStatus::unusable_header);
}

TEST(FastViewImage, WiderPlaneLinesThanTheWidthNeedsAreDrawnFromTheirStart) {
  // 10 pixels of 1 bit in plane lines of 4 bytes: the last two bytes of
  // each plane line carry nothing.
  ImageHeader header;
  header.xmax = 9;
  header.ymax = 0;
  header.bytes_per_plane_line = 4;
  const Bytes row = {0xFF, 0xC0, 0x00, 0x00,  // plane 0: all 10 pixels
                     0x00, 0x00, 0xFF, 0xFF,  // plane 1: padding only
                     0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x12, 0x34};
  const Bytes data = coded(row);
  MemoryBytes source(data);
  gfx::ScreenSurface shown;
  ASSERT_EQ(draw_fast_view(header, source, shown, {0, 0}), DrawStatus::drawn);
  EXPECT_EQ(shown.pixel(0, 0), 1 | 8);
  for (int x = 1; x < 10; ++x) EXPECT_EQ(shown.pixel(x, 0), 1) << x;
  EXPECT_EQ(shown.pixel(10, 0), 0);
}

TEST(FastViewFileNames, EntryCharacters) {
  EXPECT_EQ(fast_view_extension(0), ".FV0");
  EXPECT_EQ(fast_view_extension(9), ".FV9");
  EXPECT_EQ(fast_view_extension(10), ".FVA");
  EXPECT_EQ(fast_view_extension(12), ".FVC");
  EXPECT_EQ(fast_view_extension(20), ".FVK");
}

}  // namespace
}  // namespace tessary::view
