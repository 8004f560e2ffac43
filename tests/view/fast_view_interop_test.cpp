// A Fast View file without its first 100 bytes is a PCX image: Debian's
// netpbm (pcxtoppm) and ImageMagick decode it to exactly the pixels that
// Tessary draws, colour by colour through the fixed palette.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shell/ui_toolkit/graphics/palette.h"
#include "view/fast_view_files.h"
#include "view/fast_view_image.h"

namespace tessary::view {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> find_program(const std::vector<std::string>& names) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  std::string directory;
  std::vector<std::string> dirs;
  while (std::getline(directories, directory, ':')) dirs.push_back(directory);
  for (const std::string& name : names) {
    for (const std::string& dir : dirs) {
      const fs::path candidate = fs::path(dir) / name;
      if (fs::exists(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

struct Ppm {
  int width = 0;
  int height = 0;
  std::vector<gfx::Rgb> pixels;
};

// A binary PPM (P6, maxval 255) as both tools write it.
std::optional<Ppm> read_ppm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> maxval;
  if (magic != "P6" || maxval != 255 || ppm.width <= 0 || ppm.height <= 0) return std::nullopt;
  in.get();
  std::vector<char> bytes(static_cast<std::size_t>(ppm.width) * ppm.height * 3);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    ppm.pixels.push_back({static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(bytes[i + 1]),
                          static_cast<std::uint8_t>(bytes[i + 2])});
  }
  return ppm;
}

class FastViewInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    directory_ = fs::temp_directory_path() / ("tessary-fv-interop-" + std::to_string(random()));
    fs::create_directories(directory_);
    // Every colour in stripes and specks, over an odd width so that the
    // last byte of each plane line carries padding bits.
    for (int y = 0; y < screen_.height(); ++y) {
      for (int x = 0; x < screen_.width(); ++x) {
        screen_.put_pixel_raw(x, y, static_cast<std::uint8_t>(((x / 7) ^ (y / 3) ^ (x * 31 + y * 17) % 5) & 15));
      }
    }
    const std::vector<std::uint8_t> file = encode_fast_view(screen_, area_, {area_.left, area_.top}, {});
    pcx_ = directory_ / "image.pcx";
    ASSERT_EQ(write_file_bytes(pcx_, std::span(file).subspan(kFastViewHeaderBytes)), 0);

    // What Tessary shows: the file drawn back onto a clean screen.
    const ImageHeader header = decode_image_header(std::span(file).subspan(100).first<kImageHeaderBytes>());
    MemoryBytes data{std::span(file).subspan(kFastViewHeadersBytes)};
    ASSERT_EQ(draw_fast_view(header, data, shown_, {0, 0}), DrawStatus::drawn);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  void expect_same_pixels(const std::optional<Ppm>& decoded, const char* tool) {
    ASSERT_TRUE(decoded.has_value()) << tool << " wrote no readable PPM";
    ASSERT_EQ(decoded->width, area_.width()) << tool;
    ASSERT_EQ(decoded->height, area_.height()) << tool;
    for (int y = 0; y < area_.height(); ++y) {
      for (int x = 0; x < area_.width(); ++x) {
        const gfx::Rgb expected = gfx::kPalette[shown_.pixel(x, y)];
        ASSERT_EQ(decoded->pixels[static_cast<std::size_t>(y) * area_.width() + x], expected)
            << tool << " at " << x << "," << y;
      }
    }
  }

  fs::path directory_;
  gfx::ScreenSurface screen_;
  gfx::ScreenSurface shown_;
  gfx::Rect area_{1, 30, 1 + 301, 30 + 121};
  fs::path pcx_;
};

TEST_F(FastViewInterop, NetpbmDecodesTheSamePixels) {
  const std::optional<fs::path> pcxtoppm = find_program({"pcxtoppm"});
  if (!pcxtoppm) GTEST_SKIP() << "pcxtoppm is not installed (Debian package netpbm)";
  const fs::path out = directory_ / "netpbm.ppm";
  const std::string command = pcxtoppm->string() + " '" + pcx_.string() + "' > '" + out.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  expect_same_pixels(read_ppm(out), "pcxtoppm");
}

TEST_F(FastViewInterop, ImageMagickDecodesTheSamePixels) {
  const std::optional<fs::path> convert = find_program({"convert-im6.q16", "magick", "convert"});
  if (!convert) GTEST_SKIP() << "ImageMagick's convert is not installed (Debian package imagemagick)";
  const fs::path out = directory_ / "magick.ppm";
  const std::string command =
      convert->string() + " 'pcx:" + pcx_.string() + "' -depth 8 'ppm:" + out.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  expect_same_pixels(read_ppm(out), "ImageMagick");
}

}  // namespace
}  // namespace tessary::view
