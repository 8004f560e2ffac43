// The page setup file: every field at its offset, read back whole, and
// files too short to be one.
#include <sys/stat.h>

#include <bit>
#include <cstring>

#include <gtest/gtest.h>

#include "plot/plot_fixture.h"
#include "plot/plot_settings_file.h"

namespace tessary::plot {
namespace {

using drawing::PlotSettings;

void expect_int16(const PlotSettingsBytes& bytes, std::size_t at, std::int16_t value) {
  EXPECT_EQ(bytes[at], static_cast<std::uint8_t>(value & 0xFF)) << "offset " << at;
  EXPECT_EQ(bytes[at + 1], static_cast<std::uint8_t>((static_cast<std::uint16_t>(value) >> 8) & 0xFF))
      << "offset " << at;
}

void expect_double(const PlotSettingsBytes& bytes, std::size_t at, std::uint64_t ieee) {
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(bytes[at + i], static_cast<std::uint8_t>(ieee >> (8 * i))) << "offset " << at + i;
  }
}

void expect_zero(const PlotSettingsBytes& bytes, std::size_t at, std::size_t count) {
  for (std::size_t i = at; i < at + count; ++i) EXPECT_EQ(bytes[i], 0) << "offset " << i;
}

TEST(PageSetupFile, DefaultsStandAtTheirOffsets) {
  const PlotSettingsBytes bytes = encode_plot_settings(PlotSettings{});
  expect_int16(bytes, 0, 1);                     // record mark
  expect_int16(bytes, 2, 1);                     // paper A
  expect_double(bytes, 4, 0x4021000000000000);   // 8.5
  expect_double(bytes, 12, 0x4024000000000000);  // 10.0
  expect_zero(bytes, 20, 8);
  expect_int16(bytes, 28, 0);                    // landscape
  expect_int16(bytes, 30, 1);                    // fit
  expect_double(bytes, 32, 0x3FF0000000000000);  // 1.0 plotted
  expect_double(bytes, 40, 0x3FF0000000000000);  // 1.0 drawing
  expect_zero(bytes, 48, 8 + 8 + 8 + 8);         // unused, origin X, Y, offset 72
  expect_int16(bytes, 80, 1);                    // inches
  expect_zero(bytes, 82, 8);
  for (std::size_t row = 0; row < 16; ++row) {
    expect_int16(bytes, 90 + 4 * row, 1);
    expect_int16(bytes, 92 + 4 * row, 20);
  }
}

PlotSettings every_field_changed() {
  PlotSettings s;
  s.record_mark = 1;
  s.paper_size = 10;
  s.custom_width = 420.5;
  s.custom_height = -297.25;
  s.orientation = 1;
  s.scale_type = 2;
  s.plotted_units = 2.5;
  s.drawing_units = 100;
  s.origin_x = 1.125;
  s.origin_y = -3;
  s.confirmed_mark = 6.5;
  s.units = 2;
  for (std::size_t row = 0; row < 16; ++row) {
    s.pens[row] = {static_cast<std::int16_t>(row % 9), static_cast<std::int16_t>(-300 + 41 * row)};
  }
  s.unused_20 = {1, 2, 3, 4, 5, 6, 7, 8};
  s.unused_48 = {9, 0, 0, 0, 0, 0, 0, 0xFF};
  s.unused_82 = {0xAA, 0, 0, 0, 0, 0, 0, 0x55};
  return s;
}

TEST(PageSetupFile, EveryFieldComesBackIncludingThePenTableAndUnusedBytes) {
  const PlotSettings s = every_field_changed();
  const PlotSettingsBytes bytes = encode_plot_settings(s);
  expect_int16(bytes, 2, 10);
  expect_double(bytes, 4, std::bit_cast<std::uint64_t>(420.5));
  expect_double(bytes, 12, std::bit_cast<std::uint64_t>(-297.25));
  EXPECT_EQ(bytes[20], 1);
  EXPECT_EQ(bytes[27], 8);
  expect_int16(bytes, 28, 1);
  expect_int16(bytes, 30, 2);
  expect_double(bytes, 32, std::bit_cast<std::uint64_t>(2.5));
  expect_double(bytes, 40, std::bit_cast<std::uint64_t>(100.0));
  EXPECT_EQ(bytes[55], 0xFF);
  expect_double(bytes, 56, std::bit_cast<std::uint64_t>(1.125));
  expect_double(bytes, 64, std::bit_cast<std::uint64_t>(-3.0));
  expect_double(bytes, 72, std::bit_cast<std::uint64_t>(6.5));
  expect_int16(bytes, 80, 2);
  EXPECT_EQ(bytes[82], 0xAA);
  expect_int16(bytes, 90 + 4 * 15, 15 % 9);
  expect_int16(bytes, 92 + 4 * 15, static_cast<std::int16_t>(-300 + 41 * 15));
  const std::optional<PlotSettings> back = decode_plot_settings(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, s);
}

TEST(PageSetupFile, FilesAreWrittenAndReadWhole) {
  testing::Scratch scratch;
  const PlotSettings s = every_field_changed();
  ASSERT_TRUE(write_page_setup_file(scratch / "MYSETUP.PSC", s));
  const std::string bytes = scratch.read("MYSETUP.PSC");
  ASSERT_EQ(bytes.size(), kPlotSettingsBytes);
  const PlotSettingsBytes expected = encode_plot_settings(s);
  EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), expected.size()), 0);
  EXPECT_EQ(read_page_setup_file(scratch / "MYSETUP.PSC"), s);

  // A longer file gives its first 154 bytes; a shorter one, a directory or
  // no file gives nothing.
  scratch.write("LONG.PSC", bytes + "trailing");
  EXPECT_EQ(read_page_setup_file(scratch / "LONG.PSC"), s);
  scratch.write("SHORT.PSC", bytes.substr(0, 153));
  EXPECT_FALSE(read_page_setup_file(scratch / "SHORT.PSC").has_value());
  std::filesystem::create_directory(scratch / "DIR.PSC");
  EXPECT_FALSE(read_page_setup_file(scratch / "DIR.PSC").has_value());
  EXPECT_FALSE(read_page_setup_file(scratch / "NONE.PSC").has_value());
  // A named pipe is refused at once, never waited on.
  ASSERT_EQ(::mkfifo((scratch / "PIPE.PSC").c_str(), 0600), 0);
  EXPECT_FALSE(read_page_setup_file(scratch / "PIPE.PSC").has_value());
  EXPECT_FALSE(write_page_setup_file(scratch / "NO" / "X.PSC", s));
  // A save replaces the file whole and leaves nothing beside it.
  ASSERT_TRUE(write_page_setup_file(scratch / "LONG.PSC", s));
  EXPECT_EQ(scratch.read("LONG.PSC"), bytes);
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"DIR.PSC", "LONG.PSC", "MYSETUP.PSC", "PIPE.PSC", "SHORT.PSC"}));
}

}  // namespace
}  // namespace tessary::plot
