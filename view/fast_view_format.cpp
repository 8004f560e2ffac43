#include "view/fast_view_format.h"

#include <algorithm>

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

void put16(std::span<std::uint8_t> bytes, std::size_t at, int value) {
  const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

int get16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
}

}  // namespace

std::array<std::uint8_t, kFastViewHeadersBytes> encode_headers(const ImageHeader& header) {
  std::array<std::uint8_t, kFastViewHeadersBytes> bytes{};
  std::copy(kFastViewSignature.begin(), kFastViewSignature.end(), bytes.begin());
  const std::span<std::uint8_t> image = std::span(bytes).subspan(kFastViewHeaderBytes);
  image[0] = static_cast<std::uint8_t>(header.manufacturer);
  image[1] = static_cast<std::uint8_t>(header.version);
  image[2] = static_cast<std::uint8_t>(header.encoding);
  image[kBitsPerPixelAt] = static_cast<std::uint8_t>(header.bits_per_pixel);
  put16(image, kXminAt, header.xmin);
  put16(image, kYminAt, header.ymin);
  put16(image, kXmaxAt, header.xmax);
  put16(image, kYmaxAt, header.ymax);
  put16(image, kHorizontalResolutionAt, header.horizontal_resolution);
  put16(image, kVerticalResolutionAt, header.vertical_resolution);
  for (std::size_t colour = 0; colour < gfx::kPalette.size(); ++colour) {
    image[kPaletteAt + 3 * colour] = gfx::kPalette[colour].red;
    image[kPaletteAt + 3 * colour + 1] = gfx::kPalette[colour].green;
    image[kPaletteAt + 3 * colour + 2] = gfx::kPalette[colour].blue;
  }
  image[kPlanesAt] = static_cast<std::uint8_t>(header.planes);
  put16(image, kBytesPerLineAt, header.bytes_per_plane_line);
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
  header.xmin = get16(bytes, kXminAt);
  header.ymin = get16(bytes, kYminAt);
  header.xmax = get16(bytes, kXmaxAt);
  header.ymax = get16(bytes, kYmaxAt);
  header.horizontal_resolution = get16(bytes, kHorizontalResolutionAt);
  header.vertical_resolution = get16(bytes, kVerticalResolutionAt);
  header.planes = bytes[kPlanesAt];
  header.bytes_per_plane_line = get16(bytes, kBytesPerLineAt);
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
