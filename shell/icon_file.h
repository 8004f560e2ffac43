// Icon files ("ACAD.ICN"): a small container of indexed-colour icons.
//
// Layout (little-endian):
//   offset 0  4 bytes  magic "TICN"
//   offset 4  u16      format version, 1
//   offset 6  u16      number of icons, at least 1
//   then each icon:
//            u16      width in pixels, 1..kMaxIconSide
//            u16      height in pixels, 1..kMaxIconSide
//            width * height bytes, row by row from the top: a colour of the
//            16-colour palette (0..15), or 255 for a transparent pixel
// Anything after the last icon is ignored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::shell {

inline constexpr char kIconFileMagic[] = "TICN";
inline constexpr std::uint16_t kIconFileVersion = 1;
inline constexpr int kMaxIconSide = 256;
inline constexpr std::uint8_t kTransparentPixel = 255;

struct Icon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height colour indexes
};

enum class IconFileError {
  none,
  cannot_read,     // the file could not be opened or read
  bad_magic,       // not an icon file
  bad_version,     // a version this program does not know
  no_icons,        // the count is 0
  bad_size,        // a width or height of 0 or above kMaxIconSide
  truncated,       // the file ends inside an icon
  bad_colour,      // a pixel that is neither a palette colour nor transparent
};

struct IconFileResult {
  std::optional<Icon> icon;
  IconFileError error = IconFileError::none;
};

// The first icon of the file's bytes; damage is reported, never trusted.
IconFileResult decode_first_icon(std::string_view bytes);
IconFileResult read_first_icon(const std::filesystem::path& host_path);

std::string encode_icon_file(const std::vector<Icon>& icons);

// The AutoCAD icon the demo office ships with: 32 x 32 pixels.
Icon default_acad_icon();
// Writes a one-icon file holding default_acad_icon(); false when it cannot
// be written.
bool write_default_acad_icon(const std::filesystem::path& host_path);

}  // namespace tessary::shell
