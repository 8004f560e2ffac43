#include "shell/ui_toolkit/graphics/png_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "shell/ui_toolkit/graphics/palette.h"

namespace tessary::gfx {
namespace {

std::filesystem::path temp_file(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("tessary_png_" + std::to_string(::getpid()) + "_" + name);
}

TEST(PngImage, WrittenScreenReadsBackAsTheSamePixels) {
  ScreenSurface surface(64, 40);
  for (int colour = 0; colour < 16; ++colour) {
    surface.set_pen_colour(colour);
    surface.fill_rect(Rect::from_size(colour * 4, 0, 4, 20));
    surface.line({colour, 20}, {63 - colour, 39});
  }
  const auto path = temp_file("screen.png");
  std::string error;
  ASSERT_TRUE(write_png(surface, path, error)) << error;
  const auto image = read_png(path, error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 64);
  ASSERT_EQ(image->height, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(image->pixel(x, y), surface.pixel(x, y)) << x << "," << y;
  }

  // The file is 4-bit indexed: IHDR bit depth 4, colour type 3 (palette).
  std::ifstream file(path, std::ios::binary);
  char header[26] = {};
  file.read(header, sizeof header);
  EXPECT_EQ(header[24], 4);
  EXPECT_EQ(header[25], 3);
  std::filesystem::remove(path);
}

TEST(PngImage, AreaIsCutToTheScreen) {
  ScreenSurface surface(20, 10);
  surface.set_pen_colour(13);
  surface.set_pixel(15, 5);
  const auto path = temp_file("area.png");
  std::string error;
  ASSERT_TRUE(write_png(surface, Rect{10, 5, 40, 40}, path, error)) << error;
  const auto image = read_png(path, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 10);
  EXPECT_EQ(image->height, 5);
  EXPECT_EQ(image->pixel(5, 0), 13);
  EXPECT_EQ(image->pixel(0, 0), 0);
  std::filesystem::remove(path);

  EXPECT_FALSE(write_png(surface, Rect{30, 30, 40, 40}, path, error));
  EXPECT_FALSE(error.empty());
}

TEST(PngImage, FailuresAreReportedNotThrown) {
  ScreenSurface surface(4, 4);
  std::string error;
  EXPECT_FALSE(write_png(surface, "/nonexistent-dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);

  const auto path = temp_file("damaged.png");
  std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
  error.clear();
  EXPECT_FALSE(read_png(path, error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(path);
}

TEST(Palette, MatchesTheFastViewTable) {
  EXPECT_EQ(kPalette[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(kPalette[6], (Rgb{168, 84, 0}));
  EXPECT_EQ(kPalette[7], (Rgb{168, 168, 168}));
  EXPECT_EQ(kPalette[8], (Rgb{84, 84, 84}));
  EXPECT_EQ(kPalette[9], (Rgb{84, 84, 252}));
  EXPECT_EQ(kPalette[15], (Rgb{252, 252, 252}));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(nearest_palette_index(kPalette[i]), i);
}

}  // namespace
}  // namespace tessary::gfx
