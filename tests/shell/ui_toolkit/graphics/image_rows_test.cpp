#include "shell/ui_toolkit/graphics/image_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessary::gfx {
namespace {

// A row whose pixels run through all 16 colours, starting at `first`.
ScreenSurface surface_with_colour_ramp(int width, int first = 0) {
  ScreenSurface surface(width, 3);
  for (int x = 0; x < width; ++x) surface.put_pixel_raw(x, 1, static_cast<std::uint8_t>((first + x) % 16));
  return surface;
}

TEST(ImageRows, PlanarRowHoldsOneBitOfEachColourPerPlaneLeftmostHighest) {
  ScreenSurface surface(16, 1);
  // Colours 1 (plane 0), 2 (plane 1), 4 (plane 2), 8 (plane 3), 15 (all), then 0s.
  const std::uint8_t colours[] = {1, 2, 4, 8, 15, 0, 0, 0, 0, 5};
  for (int x = 0; x < 10; ++x) surface.put_pixel_raw(x, 0, colours[x]);
  const std::vector<std::uint8_t> row = read_row(surface, {0, 0}, 10, kPlanarRow);
  ASSERT_EQ(row.size(), 8u);  // 4 planes of (10 + 7) / 8 = 2 bytes
  const std::vector<std::uint8_t> expected = {
      0b10001000, 0b01000000,  // plane 0: colours 1, 15, 5
      0b01001000, 0b00000000,  // plane 1: colours 2, 15
      0b00101000, 0b01000000,  // plane 2: colours 4, 15, 5
      0b00011000, 0b00000000,  // plane 3: colours 8, 15
  };
  EXPECT_EQ(row, expected);
}

TEST(ImageRows, PackedRowHoldsTwoPixelsPerByteHighNibbleFirst) {
  ScreenSurface surface(5, 1);
  const std::uint8_t colours[] = {0xA, 0x3, 0xF, 0x0, 0x7};
  for (int x = 0; x < 5; ++x) surface.put_pixel_raw(x, 0, colours[x]);
  EXPECT_EQ(read_row(surface, {0, 0}, 5, kPackedRow),
            (std::vector<std::uint8_t>{0xA3, 0xF0, 0x70}));
}

struct RoundTripCase {
  const char* name;
  RowFormat format;
  int width;
  int start_x;
};

TEST(ImageRows, RowsWrittenBackGiveTheSamePixels) {
  const RoundTripCase cases[] = {
      {"planar, whole bytes", kPlanarRow, 16, 0},
      {"planar, wallet width", kPlanarRow, 161, 3},
      {"planar, one pixel", kPlanarRow, 1, 7},
      {"packed, odd width", kPackedRow, 161, 2},
      {"packed, even width", kPackedRow, 64, 0},
      {"one plane of 8 bits", RowFormat{8, 1}, 33, 1},
      {"two planes of 2 bits", RowFormat{2, 2}, 37, 5},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenSurface source = surface_with_colour_ramp(200, 5);
    const std::vector<std::uint8_t> row = read_row(source, {c.start_x, 1}, c.width, c.format);
    ASSERT_EQ(row.size(), static_cast<std::size_t>(c.format.bytes_per_row(c.width)));

    ScreenSurface target(200, 3);
    ASSERT_TRUE(write_row(target, {c.start_x, 2}, c.width, c.format, row));
    for (int x = 0; x < 200; ++x) {
      const bool inside = x >= c.start_x && x < c.start_x + c.width;
      ASSERT_EQ(target.pixel(x, 2), inside ? source.pixel(x, 1) : 0) << x;
    }
  }
}

TEST(ImageRows, WrittenRowsAreClippedUnlessRaw) {
  const ScreenSurface source = surface_with_colour_ramp(32, 1);
  const std::vector<std::uint8_t> row = read_row(source, {0, 1}, 32, kPlanarRow);

  ScreenSurface target(32, 3);
  target.set_clip(Rect{4, 0, 10, 3});
  ASSERT_TRUE(write_row(target, {-2, 1}, 32, kPlanarRow, row));
  for (int x = 0; x < 32; ++x) {
    ASSERT_EQ(target.pixel(x, 1), x >= 4 && x < 10 ? source.pixel(x + 2, 1) : 0) << x;
  }
  ASSERT_TRUE(write_row(target, {0, 0}, 32, kPlanarRow, row, Clipping::raw));
  EXPECT_EQ(target.pixel(31, 0), source.pixel(31, 1));
  // A row below the clip rectangle changes nothing when clipped.
  target.set_clip(Rect{0, 0, 32, 2});
  ASSERT_TRUE(write_row(target, {0, 2}, 32, kPlanarRow, row));
  EXPECT_EQ(target.pixel(5, 2), 0);
}

TEST(ImageRows, BadFormatsAndShortBuffersAreRefused) {
  ScreenSurface surface(16, 1);
  std::vector<std::uint8_t> buffer(7);  // one short of 4 planes x 2 bytes
  EXPECT_FALSE(read_row(surface, {0, 0}, 10, kPlanarRow, buffer));
  EXPECT_FALSE(write_row(surface, {0, 0}, 10, kPlanarRow, buffer));
  EXPECT_FALSE(write_row(surface, {0, 0}, 10, RowFormat{3, 1}, std::vector<std::uint8_t>(64)));
  EXPECT_FALSE(write_row(surface, {0, 0}, 10, RowFormat{1, 0}, std::vector<std::uint8_t>(64)));
  EXPECT_FALSE(write_row(surface, {0, 0}, -1, kPlanarRow, std::vector<std::uint8_t>(64)));
  EXPECT_TRUE(read_row(surface, {0, 0}, 10, RowFormat{3, 1}).empty());
}

TEST(ImageRows, BytesPerPlaneLineFollowsTheImageHeaderRule) {
  EXPECT_EQ(kPlanarRow.bytes_per_plane_line(161), 21);  // the wallet image
  EXPECT_EQ(kPlanarRow.bytes_per_row(161), 84);
  EXPECT_EQ(kPackedRow.bytes_per_plane_line(161), 81);
  EXPECT_EQ(kPlanarRow.bytes_per_plane_line(640), 80);
}

}  // namespace
}  // namespace tessary::gfx
