#include "shell/ui_toolkit/graphics/png_image.h"

#include <png.h>

#include <cstring>

#include "shell/ui_toolkit/graphics/palette.h"

namespace tessary::gfx {
namespace {

// Pictures larger than this are not screens; refusing them keeps a hostile
// file from making us allocate gigabytes.
constexpr std::uint64_t kMaxReadPixels = std::uint64_t{1} << 26;

}  // namespace

// The 4-bit indexed picture of `shown` (a non-empty part of the surface),
// handed to `write` with its libpng description and colour map.
template <typename Write>
bool write_indexed(const ScreenSurface& surface, const Rect& shown, Write&& write) {
  const std::vector<std::uint8_t> indices = surface.save_rect(shown);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(shown.width());
  image.height = static_cast<png_uint_32>(shown.height());
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(kPalette.size());

  std::uint8_t colour_map[3 * kPalette.size()];
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    colour_map[3 * i] = kPalette[i].red;
    colour_map[3 * i + 1] = kPalette[i].green;
    colour_map[3 * i + 2] = kPalette[i].blue;
  }
  // 16 colour map entries make libpng write a 4-bit indexed file.
  return write(image, indices.data(), shown.width(), colour_map);
}

bool write_png(const ScreenSurface& surface, const Rect& area, const std::filesystem::path& path,
               std::string& error) {
  const Rect shown = area.intersect(surface.bounds());
  if (shown.empty()) {
    error = "nothing to write: the area lies outside the screen";
    return false;
  }
  return write_indexed(surface, shown, [&](png_image& image, const std::uint8_t* pixels, int stride,
                                           const std::uint8_t* colour_map) {
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels, stride, colour_map)) return true;
    error = "cannot write " + path.string() + ": " + image.message;
    return false;
  });
}

std::vector<std::uint8_t> encode_png(const ScreenSurface& surface, const Rect& area) {
  const Rect shown = area.intersect(surface.bounds());
  std::vector<std::uint8_t> bytes;
  if (shown.empty()) return bytes;
  write_indexed(surface, shown, [&](png_image& image, const std::uint8_t* pixels, int stride,
                                    const std::uint8_t* colour_map) {
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels, stride, colour_map)) return false;
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, stride, colour_map)) {
      bytes.resize(size);
      return true;
    }
    bytes.clear();
    return false;
  });
  return bytes;
}

bool write_png(const ScreenSurface& surface, const std::filesystem::path& path,
               std::string& error) {
  return write_png(surface, surface.bounds(), path, error);
}

std::optional<IndexedImage> read_png(const std::filesystem::path& path, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path.string() + ": " + image.message;
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(image.width) * image.height > kMaxReadPixels) {
    png_image_free(&image);
    error = path.string() + " is too large to be a screen picture";
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = "cannot decode " + path.string() + ": " + image.message;
    return std::nullopt;
  }
  IndexedImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.pixels.resize(static_cast<std::size_t>(result.width) * result.height);
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    result.pixels[i] = static_cast<std::uint8_t>(
        nearest_palette_index(Rgb{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}));
  }
  return result;
}

}  // namespace tessary::gfx
