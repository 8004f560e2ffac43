#include "view/fast_view_image.h"

#include <algorithm>

#include "shell/ui_toolkit/graphics/image_rows.h"

namespace tessary::view {
namespace {

gfx::RowFormat row_format(const ImageHeader& header) {
  return gfx::RowFormat{header.bits_per_pixel, header.planes};
}

// Whether the header describes rows that a screen can show.
bool usable(const ImageHeader& header) {
  const gfx::RowFormat format = row_format(header);
  return format.valid() && header.width_px() > 0 && header.height_px() > 0 &&
         header.bytes_per_plane_line >= format.bytes_per_plane_line(header.width_px());
}

}  // namespace

ImageHeader header_for(const gfx::Rect& area, gfx::Point recorded_corner, const gfx::DeviceFacts& screen) {
  ImageHeader header;
  header.bits_per_pixel = screen.bits_per_pixel;
  header.planes = screen.planes;
  header.xmin = recorded_corner.x;
  header.ymin = recorded_corner.y;
  header.xmax = recorded_corner.x + area.width() - 1;
  header.ymax = recorded_corner.y + area.height() - 1;
  header.horizontal_resolution = screen.horizontal_resolution_px;
  header.vertical_resolution = screen.vertical_resolution_px;
  header.bytes_per_plane_line = row_format(header).bytes_per_plane_line(area.width());
  return header;
}

std::vector<std::uint8_t> encode_fast_view(const gfx::ScreenSurface& surface, const gfx::Rect& area,
                                           gfx::Point recorded_corner, const gfx::DeviceFacts& screen) {
  if (area.empty()) return {};
  const ImageHeader header = header_for(area, recorded_corner, screen);
  const gfx::RowFormat format = row_format(header);
  const auto headers = encode_headers(header);
  std::vector<std::uint8_t> out(headers.begin(), headers.end());
  const auto line_bytes = static_cast<std::size_t>(header.bytes_per_plane_line);
  std::vector<std::uint8_t> row(line_bytes * static_cast<std::size_t>(header.planes));
  for (int y = area.top; y < area.bottom; ++y) {
    gfx::read_row(surface, {area.left, y}, area.width(), format, row);
    for (int plane = 0; plane < header.planes; ++plane) {
      append_coded_plane_line(std::span(row).subspan(static_cast<std::size_t>(plane) * line_bytes, line_bytes),
                              out);
    }
  }
  return out;
}

FastViewCheck check_fast_view(std::span<const std::uint8_t> start, const gfx::DeviceFacts& screen) {
  FastViewCheck check;
  if (start.size() < kFastViewHeadersBytes || !has_signature(start)) return check;
  const ImageHeader header =
      decode_image_header(start.subspan(kFastViewHeaderBytes).first<kImageHeaderBytes>());
  check.width = header.xmax - header.xmin;
  check.height = header.ymax - header.ymin;
  check.status = 0;
  if (header.manufacturer != kPcxManufacturer || header.encoding != kPcxRunLengthEncoding ||
      !usable(header)) {
    check.status |= kNotCodedImage;
  }
  if (header.bits_per_pixel != screen.bits_per_pixel) check.status |= kOtherBitsPerPixel;
  const bool packed_takes_one_plane =
      screen.technology == gfx::DeviceTechnology::packed && header.planes == 1;
  if (header.planes != screen.planes && !packed_takes_one_plane) check.status |= kOtherPlaneCount;
  return check;
}

DrawStatus draw_fast_view(const ImageHeader& header, ByteSource& data, gfx::ScreenSurface& surface,
                          gfx::Point corner) {
  if (!usable(header)) return DrawStatus::unusable_header;
  const gfx::RowFormat format = row_format(header);
  const int width = header.width_px();
  const auto stored_line = static_cast<std::size_t>(header.bytes_per_plane_line);
  const auto shown_line = static_cast<std::size_t>(format.bytes_per_plane_line(width));
  const auto planes = static_cast<std::size_t>(header.planes);
  std::vector<std::uint8_t> row(stored_line * planes);
  // Plane lines longer than the width needs carry bytes of no meaning; the
  // row put on the screen holds only the bytes the pixels use.
  std::vector<std::uint8_t> shown(shown_line * planes);
  for (int y = 0; y < header.height_px(); ++y) {
    if (decode_row(data, row) != RowStatus::complete) return DrawStatus::damaged_data;
    for (std::size_t plane = 0; plane < planes; ++plane) {
      std::copy_n(row.begin() + static_cast<std::ptrdiff_t>(plane * stored_line), shown_line,
                  shown.begin() + static_cast<std::ptrdiff_t>(plane * shown_line));
    }
    gfx::write_row(surface, {corner.x, corner.y + y}, width, format, shown);
  }
  return DrawStatus::drawn;
}

}  // namespace tessary::view
