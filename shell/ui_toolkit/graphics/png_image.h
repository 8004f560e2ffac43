// The screen as a PNG file: 4-bit indexed with the fixed 16-colour palette,
// for the headless "shot" command and dwg-info's pictures; and the reader
// that turns such a file (or any RGB PNG) back into palette indices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {

// Writes `area` of `surface` (cut to the surface). Returns false with `error`
// set when the area is empty or the file cannot be written.
bool write_png(const ScreenSurface& surface, const Rect& area, const std::filesystem::path& path,
               std::string& error);
bool write_png(const ScreenSurface& surface, const std::filesystem::path& path,
               std::string& error);
// The same picture as the bytes of a PNG file (the web catalogue's
// thumbnails); empty when the area lies outside the surface.
std::vector<std::uint8_t> encode_png(const ScreenSurface& surface, const Rect& area);

// A PNG read back as palette indices, each pixel's colour mapped to the
// nearest palette colour.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row after row
  std::uint8_t pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

std::optional<IndexedImage> read_png(const std::filesystem::path& path, std::string& error);

}  // namespace tessary::gfx
