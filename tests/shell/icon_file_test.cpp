#include "support/temp_directory.h"
#include "shell/icon_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tessary::shell {
namespace {

Icon small_icon() { return Icon{2, 3, {0, 1, 2, 15, kTransparentPixel, 7}}; }

TEST(IconFile, RoundTripTakesTheFirstIcon) {
  const Icon second{1, 1, {4}};
  const IconFileResult result = decode_first_icon(encode_icon_file({small_icon(), second}));
  ASSERT_EQ(result.error, IconFileError::none);
  EXPECT_EQ(result.icon->width, 2);
  EXPECT_EQ(result.icon->height, 3);
  EXPECT_EQ(result.icon->pixels, small_icon().pixels);
}

TEST(IconFile, DamageIsReported) {
  const std::string good = encode_icon_file({small_icon()});
  auto with_byte = [&](std::size_t offset, char value) {
    std::string bytes = good;
    bytes[offset] = value;
    return bytes;
  };
  const std::pair<std::string, IconFileError> cases[] = {
      {"", IconFileError::bad_magic},
      {"ICON", IconFileError::bad_magic},
      {good.substr(0, 6), IconFileError::truncated},
      {with_byte(4, 2), IconFileError::bad_version},
      {with_byte(6, 0), IconFileError::no_icons},
      {good.substr(0, 10), IconFileError::truncated},
      {with_byte(8, 0), IconFileError::bad_size},
      {with_byte(9, 1), IconFileError::bad_size},  // width 258
      {good.substr(0, good.size() - 1), IconFileError::truncated},
      {with_byte(13, 16), IconFileError::bad_colour},
      // A large claimed size with little data behind it.
      {with_byte(10, static_cast<char>(0xFF)), IconFileError::truncated},
  };
  for (const auto& [bytes, error] : cases) {
    const IconFileResult result = decode_first_icon(bytes);
    EXPECT_EQ(result.error, error) << bytes.size();
    EXPECT_FALSE(result.icon.has_value());
  }
}

TEST(IconFile, DefaultIconFileIsReadable) {
  const ::tessary::test_support::TempDirectory scratch("tessary-icon");
  const auto path = scratch / "ACAD.ICN";
  ASSERT_TRUE(write_default_acad_icon(path));
  const IconFileResult result = read_first_icon(path);
  std::filesystem::remove(path);
  ASSERT_EQ(result.error, IconFileError::none);
  EXPECT_EQ(result.icon->width, 32);
  EXPECT_EQ(result.icon->height, 32);
  EXPECT_EQ(read_first_icon(path).error, IconFileError::cannot_read);
}

}  // namespace
}  // namespace tessary::shell
