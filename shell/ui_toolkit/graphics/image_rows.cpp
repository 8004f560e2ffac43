#include "shell/ui_toolkit/graphics/image_rows.h"

#include <algorithm>

namespace tessary::gfx {
namespace {

bool usable(RowFormat format, int width, std::size_t bytes) {
  return format.valid() && width >= 0 &&
         bytes >= static_cast<std::size_t>(format.bytes_per_row(width));
}

// The bits of pixel `index` in a plane line, the leftmost pixel highest.
unsigned pixel_bits(const std::uint8_t* line, int index, int bits) {
  const int bit_offset = index * bits;
  const int shift = 8 - bits - bit_offset % 8;
  return (line[bit_offset / 8] >> shift) & ((1u << bits) - 1);
}

void set_pixel_bits(std::uint8_t* line, int index, int bits, unsigned value) {
  const int bit_offset = index * bits;
  const int shift = 8 - bits - bit_offset % 8;
  line[bit_offset / 8] |= static_cast<std::uint8_t>((value & ((1u << bits) - 1)) << shift);
}

}  // namespace

bool read_row(const ScreenSurface& surface, Point start, int width, RowFormat format,
              std::span<std::uint8_t> out) {
  if (!usable(format, width, out.size())) return false;
  const int line_bytes = format.bytes_per_plane_line(width);
  std::fill_n(out.begin(), format.bytes_per_row(width), 0);
  const unsigned plane_mask = (1u << format.bits_per_pixel) - 1;
  for (int index = 0; index < width; ++index) {
    const unsigned colour = surface.pixel(start.x + index, start.y);
    if (colour == 0) continue;
    for (int plane = 0; plane < format.planes; ++plane) {
      const unsigned value = (colour >> (plane * format.bits_per_pixel)) & plane_mask;
      if (value != 0) {
        set_pixel_bits(out.data() + plane * line_bytes, index, format.bits_per_pixel, value);
      }
    }
  }
  return true;
}

std::vector<std::uint8_t> read_row(const ScreenSurface& surface, Point start, int width,
                                   RowFormat format) {
  std::vector<std::uint8_t> row;
  if (!format.valid() || width < 0) return row;
  row.resize(static_cast<std::size_t>(format.bytes_per_row(width)));
  read_row(surface, start, width, format, row);
  return row;
}

bool write_row(ScreenSurface& surface, Point start, int width, RowFormat format,
               std::span<const std::uint8_t> row, Clipping clipping) {
  if (!usable(format, width, row.size())) return false;
  const Rect limit = clipping == Clipping::clipped ? surface.clip() : surface.bounds();
  if (start.y < limit.top || start.y >= limit.bottom) return true;
  const int line_bytes = format.bytes_per_plane_line(width);
  const int first = std::max(0, limit.left - start.x);
  const int end = static_cast<int>(
      std::min<std::int64_t>(width, static_cast<std::int64_t>(limit.right) - start.x));
  for (int index = first; index < end; ++index) {
    unsigned colour = 0;
    for (int plane = 0; plane < format.planes; ++plane) {
      colour |= pixel_bits(row.data() + plane * line_bytes, index, format.bits_per_pixel)
                << (plane * format.bits_per_pixel);
    }
    surface.put_pixel_raw(start.x + index, start.y, static_cast<std::uint8_t>(colour & 0x0F));
  }
  return true;
}

}  // namespace tessary::gfx
