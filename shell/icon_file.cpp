#include "shell/icon_file.h"

#include <cstdio>

#include "platform/little_endian.h"
#include "platform/user_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tessary::shell {
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kIconHeaderSize = 4;

void append_u16(std::string& out, int value) {
  std::uint8_t word[2];
  platform::put_u16(word, 0, static_cast<std::uint16_t>(value));
  out.append(reinterpret_cast<const char*>(word), sizeof word);
}

IconFileResult failure(IconFileError error) { return IconFileResult{std::nullopt, error}; }

}  // namespace

IconFileResult decode_first_icon(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.substr(0, 4) != std::string_view(kIconFileMagic, 4)) {
    return failure(IconFileError::bad_magic);
  }
  if (bytes.size() < kHeaderSize) return failure(IconFileError::truncated);
  if (platform::u16_at(platform::as_bytes(bytes), 4) != kIconFileVersion) return failure(IconFileError::bad_version);
  if (platform::u16_at(platform::as_bytes(bytes), 6) == 0) return failure(IconFileError::no_icons);
  if (bytes.size() < kHeaderSize + kIconHeaderSize) return failure(IconFileError::truncated);
  const int width = platform::u16_at(platform::as_bytes(bytes), kHeaderSize);
  const int height = platform::u16_at(platform::as_bytes(bytes), kHeaderSize + 2);
  if (width < 1 || height < 1 || width > kMaxIconSide || height > kMaxIconSide) {
    return failure(IconFileError::bad_size);
  }
  const std::size_t pixel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t pixels_at = kHeaderSize + kIconHeaderSize;
  if (bytes.size() - pixels_at < pixel_count) return failure(IconFileError::truncated);
  Icon icon{width, height, {}};
  icon.pixels.reserve(pixel_count);
  for (std::size_t i = 0; i < pixel_count; ++i) {
    const auto pixel = static_cast<std::uint8_t>(bytes[pixels_at + i]);
    if (pixel > 15 && pixel != kTransparentPixel) return failure(IconFileError::bad_colour);
    icon.pixels.push_back(pixel);
  }
  return IconFileResult{std::move(icon), IconFileError::none};
}

IconFileResult read_first_icon(const std::filesystem::path& host_path) {
  const platform::UniqueFile file = platform::open_regular_file(host_path);
  if (!file) return failure(IconFileError::cannot_read);
  // Read no more than the largest first icon can need.
  constexpr std::size_t kLimit = kHeaderSize + kIconHeaderSize + kMaxIconSide * kMaxIconSide;
  std::string bytes(kLimit, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  if (std::ferror(file.get())) return failure(IconFileError::cannot_read);
  return decode_first_icon(bytes);
}

std::string encode_icon_file(const std::vector<Icon>& icons) {
  std::string out(kIconFileMagic, 4);
  append_u16(out, kIconFileVersion);
  append_u16(out, static_cast<int>(icons.size()));
  for (const Icon& icon : icons) {
    append_u16(out, icon.width);
    append_u16(out, icon.height);
    out.append(icon.pixels.begin(), icon.pixels.end());
  }
  return out;
}

Icon default_acad_icon() {
  constexpr int kSide = 32;
  constexpr std::uint8_t kPaper = 15, kFrame = 0, kLetter = 4, kRule = 1, kCompass = 8;
  Icon icon{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide, kPaper)};
  auto put = [&](int x, int y, std::uint8_t colour) {
    if (x >= 0 && x < kSide && y >= 0 && y < kSide) icon.pixels[y * kSide + x] = colour;
  };
  for (int i = 0; i < kSide; ++i) {
    put(i, 0, kFrame);
    put(i, kSide - 1, kFrame);
    put(0, i, kFrame);
    put(kSide - 1, i, kFrame);
  }
  // A bold "A" for AutoCAD: two slanted strokes and a bar.
  for (int y = 4; y <= 22; ++y) {
    const int offset = (y - 4) * 9 / 18;
    for (int w = 0; w < 3; ++w) {
      put(15 - offset + w - 1, y, kLetter);
      put(16 + offset + w - 1, y, kLetter);
    }
  }
  for (int x = 11; x <= 20; ++x) {
    put(x, 15, kLetter);
    put(x, 16, kLetter);
  }
  // A drafting rule under the letter with tick marks.
  for (int x = 4; x <= 27; ++x) {
    put(x, 25, kRule);
    put(x, 27, kRule);
  }
  for (int x = 4; x <= 27; x += 3) put(x, 26, kRule);
  // A compass point at the right.
  for (int y = 4; y <= 12; ++y) put(26 + (y - 4) / 4, y, kCompass);
  return icon;
}

bool write_default_acad_icon(const std::filesystem::path& host_path) {
  const std::string bytes = encode_icon_file({default_acad_icon()});
  std::ofstream file(host_path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace tessary::shell
