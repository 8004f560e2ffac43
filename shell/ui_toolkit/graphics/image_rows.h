// Screen rows as image data. Fast View files keep a row of a 16-colour
// screen as 4 plane lines of 1 bit per pixel (plane 0 holds bit 0 of each
// colour index, plane 3 bit 3), one after the other; a packed row holds 4 bits
// per pixel, two pixels a byte. In every layout the leftmost pixel sits in
// the most significant bits of the first byte; bits after the last pixel of
// a line are zero when read and ignored when written.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {

struct RowFormat {
  int bits_per_pixel = 1;  // per plane: 1, 2, 4 or 8
  int planes = 4;          // 1 to 4

  // Bytes of one plane line of `width` pixels: (bits * width + 7) / 8.
  int bytes_per_plane_line(int width) const { return (bits_per_pixel * width + 7) / 8; }
  int bytes_per_row(int width) const { return planes * bytes_per_plane_line(width); }
  // Plane p carries bits p * bits_per_pixel and up of the colour index.
  bool valid() const {
    return (bits_per_pixel == 1 || bits_per_pixel == 2 || bits_per_pixel == 4 ||
            bits_per_pixel == 8) &&
           planes >= 1 && planes <= 4;
  }
};

inline constexpr RowFormat kPlanarRow{1, 4};
inline constexpr RowFormat kPackedRow{4, 1};

// Whether image writes honour the surface's clip rectangle.
enum class Clipping {
  clipped,  // only pixels inside the clip rectangle change
  raw,      // every pixel inside the surface changes
};

// Reads `width` pixels starting at `start` into `out` (at least
// format.bytes_per_row(width) bytes); pixels outside the surface read as 0.
// False, and nothing read, for a bad format, a negative width or a short buffer.
bool read_row(const ScreenSurface& surface, Point start, int width, RowFormat format,
              std::span<std::uint8_t> out);
std::vector<std::uint8_t> read_row(const ScreenSurface& surface, Point start, int width,
                                   RowFormat format);

// Puts `width` pixels from `row` (format.bytes_per_row(width) bytes) on the
// surface starting at `start`. Colour bits beyond the 16 colours are dropped.
// False, and nothing written, for a bad format or a short row.
bool write_row(ScreenSurface& surface, Point start, int width, RowFormat format,
               std::span<const std::uint8_t> row, Clipping clipping = Clipping::clipped);

}  // namespace tessary::gfx
