#include "view/fast_view_format.h"

#include <algorithm>

#include "platform/little_endian.h"
#include "shell/ui_toolkit/graphics/palette.h"

namespace tessary::view {
namespace {

// Offsets inside the image header.
constexpr std::size_t kBitsPerPixelAt = 3;
constexpr std::size_t kXminAt = 4;
constexpr std::size_t kYminAt = 6;
constexpr std::size_t kXmaxAt = 8;
constexpr std::size_t kYmaxAt = 10;
constexpr std::size_t kHorizontalResolutionAt = 12;
constexpr std::size_t kVerticalResolutionAt = 14;
constexpr std::size_t kPaletteAt = 16;
constexpr std::size_t kPlanesAt = 65;
constexpr std::size_t kBytesPerLineAt = 66;

}  // namespace

std::array<std::uint8_t, kFastViewHeadersBytes> encode_headers(const ImageHeader& header) {
  std::array<std::uint8_t, kFastViewHeadersBytes> bytes{};
  std::copy(kFastViewSignature.begin(), kFastViewSignature.end(), bytes.begin());
  const std::span<std::uint8_t> image = std::span(bytes).subspan(kFastViewHeaderBytes);
  image[0] = static_cast<std::uint8_t>(header.manufacturer);
  image[1] = static_cast<std::uint8_t>(header.version);
  image[2] = static_cast<std::uint8_t>(header.encoding);
  image[kBitsPerPixelAt] = static_cast<std::uint8_t>(header.bits_per_pixel);
  platform::put_s16(image, kXminAt, static_cast<std::int16_t>(header.xmin));
  platform::put_s16(image, kYminAt, static_cast<std::int16_t>(header.ymin));
  platform::put_s16(image, kXmaxAt, static_cast<std::int16_t>(header.xmax));
  platform::put_s16(image, kYmaxAt, static_cast<std::int16_t>(header.ymax));
  platform::put_s16(image, kHorizontalResolutionAt, static_cast<std::int16_t>(header.horizontal_resolution));
  platform::put_s16(image, kVerticalResolutionAt, static_cast<std::int16_t>(header.vertical_resolution));
  for (std::size_t colour = 0; colour < gfx::kPalette.size(); ++colour) {
    image[kPaletteAt + 3 * colour] = gfx::kPalette[colour].red;
    image[kPaletteAt + 3 * colour + 1] = gfx::kPalette[colour].green;
    image[kPaletteAt + 3 * colour + 2] = gfx::kPalette[colour].blue;
  }
  image[kPlanesAt] = static_cast<std::uint8_t>(header.planes);
  platform::put_s16(image, kBytesPerLineAt, static_cast<std::int16_t>(header.bytes_per_plane_line));
  return bytes;
}

bool has_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kFastViewSignature.size() &&
         std::equal(kFastViewSignature.begin(), kFastViewSignature.end(), bytes.begin());
}

ImageHeader decode_image_header(std::span<const std::uint8_t, kImageHeaderBytes> bytes) {
  ImageHeader header;
  header.manufacturer = bytes[0];
  header.version = bytes[1];
  header.encoding = bytes[2];
  header.bits_per_pixel = bytes[kBitsPerPixelAt];
  header.xmin = platform::s16_at(bytes, kXminAt);
  header.ymin = platform::s16_at(bytes, kYminAt);
  header.xmax = platform::s16_at(bytes, kXmaxAt);
  header.ymax = platform::s16_at(bytes, kYmaxAt);
  header.horizontal_resolution = platform::s16_at(bytes, kHorizontalResolutionAt);
  header.vertical_resolution = platform::s16_at(bytes, kVerticalResolutionAt);
  header.planes = bytes[kPlanesAt];
  header.bytes_per_plane_line = platform::s16_at(bytes, kBytesPerLineAt);
  return header;
}

void append_coded_plane_line(std::span<const std::uint8_t> line, std::vector<std::uint8_t>& out) {
  std::size_t at = 0;
  while (at < line.size()) {
    const std::uint8_t byte = line[at];
    std::size_t run = 1;
    while (at + run < line.size() && run < kLongestRun && line[at + run] == byte) ++run;
    if (run > 1 || byte >= kRunMarker) out.push_back(static_cast<std::uint8_t>(kRunMarker + run));
    out.push_back(byte);
    at += run;
  }
}

RowStatus decode_row(ByteSource& source, std::span<std::uint8_t> row) {
  std::size_t filled = 0;
  while (filled < row.size()) {
    const int code = source.next();
    if (code < 0) return RowStatus::truncated;
    if (code < kRunMarker) {
      row[filled++] = static_cast<std::uint8_t>(code);
      continue;
    }
    const int byte = source.next();
    if (byte < 0) return RowStatus::truncated;
    const std::size_t run = static_cast<std::size_t>(code - kRunMarker);
    if (run > row.size() - filled) {
      std::fill(row.begin() + static_cast<std::ptrdiff_t>(filled), row.end(), static_cast<std::uint8_t>(byte));
      return RowStatus::overrun;
    }
    std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(filled), run, static_cast<std::uint8_t>(byte));
    filled += run;
  }
  return RowStatus::complete;
}

}  // namespace tessary::view
