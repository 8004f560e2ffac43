// Fast View images in memory: a screen rectangle coded into a file's bytes,
// the check a reader makes before showing one, and the drawing of the coded
// rows back onto the screen. The file operations (fast_view_files.h) and the
// command-line thumbnails use these, so every writer and reader codes alike.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "shell/ui_toolkit/graphics/device_facts.h"
#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/fast_view_format.h"

namespace tessary::view {

// Status bits of a check; 0 means the file can be shown on this screen.
inline constexpr int kNotFastView = 0x8000;      // unreadable, short, or another signature
inline constexpr int kNotCodedImage = 0x4000;     // not a run-length PCX image header
inline constexpr int kOtherBitsPerPixel = 0x2000;
inline constexpr int kOtherPlaneCount = 0x1000;

struct FastViewCheck {
  int status = kNotFastView;
  int width = 0;   // Xmax - Xmin, from the header when it could be read
  int height = 0;  // Ymax - Ymin
};

// The header of a rectangle of the screen `screen` as a file records it,
// Xmin and Ymin being `recorded_corner` (the rectangle's top-left in the
// coordinates it was taken in).
ImageHeader header_for(const gfx::Rect& area, gfx::Point recorded_corner, const gfx::DeviceFacts& screen);

// The whole file for `area` of `surface` (half open; pixels outside the
// surface read as 0). Empty for an empty area.
std::vector<std::uint8_t> encode_fast_view(const gfx::ScreenSurface& surface, const gfx::Rect& area,
                                           gfx::Point recorded_corner, const gfx::DeviceFacts& screen);

// Checks the start of a file (at least the two headers to pass). A header
// that describes no image (maximum before minimum, plane lines too short for
// the width, a pixel layout no screen has) counts as not a coded image, so
// that nothing goes on to draw it.
FastViewCheck check_fast_view(std::span<const std::uint8_t> start, const gfx::DeviceFacts& screen);

enum class DrawStatus {
  drawn,
  unusable_header,  // the header describes no image that can be put on a screen
  damaged_data,     // the data ended early or a run overran a row; rows before it are drawn
};

// Draws the coded rows from `data` (positioned just after the headers) with
// the top-left pixel at `corner`, clipped to the surface's clip rectangle.
DrawStatus draw_fast_view(const ImageHeader& header, ByteSource& data, gfx::ScreenSurface& surface,
                          gfx::Point corner);

}  // namespace tessary::view
