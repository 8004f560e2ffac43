#include "view/display_module/screen_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view/display_module/clipping.h"
#include "view/display_module/colour_map.h"

namespace tessary::display_module {
namespace {

// The pixel holding a screen position; positions are already clipped to a
// little around the area, so they fit an int.
int floor_to_int(double value) {
  const int truncated = static_cast<int>(value);
  return truncated - (value < truncated ? 1 : 0);
}

gfx::Point to_pixel(Vector2 p) { return {floor_to_int(p.x), floor_to_int(p.y)}; }

// Segments up to this many pixels long are set pixel by pixel.
constexpr int kShortSegmentPx = 8;

}  // namespace

ScreenDevice::ScreenDevice(gfx::ScreenSurface& surface, const gfx::Rect& area)
    : surface_(surface), area_(area.intersect(surface.bounds())), saved_clip_(surface.clip()) {
  surface_.set_clip(area_);
  pixel_box_ = Bounds2{static_cast<double>(area_.left) - 1.0, static_cast<double>(area_.top) - 1.0,
                       static_cast<double>(area_.right) + 1.0,
                       static_cast<double>(area_.bottom) + 1.0};
  const int background = surface_.background_colour();
  for (int colour = 0; colour < 256; ++colour) {
    screen_colours_[colour] = screen_colour_for(colour == 0 ? 7 : colour, background);
  }
  set_view_extent(ViewExtent{});
}

ScreenDevice::~ScreenDevice() { surface_.set_clip(saved_clip_); }

void ScreenDevice::set_view_extent(const ViewExtent& extent) {
  extent_ = extent.normalised();
  const double width_px = std::max(1, area_.width());
  const double height_px = std::max(1, area_.height());
  scale_ = std::min(width_px / extent_.width, height_px / extent_.height);
  if (!(scale_ > 0.0) || !std::isfinite(scale_)) scale_ = 1.0;
  // Centre the extent in the area.
  origin_x_ = area_.left + (width_px - extent_.width * scale_) / 2.0;
  origin_y_ = area_.bottom - (height_px - extent_.height * scale_) / 2.0;
}

void ScreenDevice::select_colour(int colour) {
  pen_ = static_cast<std::uint8_t>(screen_colours_[static_cast<unsigned>(colour) & 0xFF]);
  surface_.set_pen_colour(pen_);
}

void ScreenDevice::line(Vector2 from, Vector2 to) {
  Vector2 a = to_screen(from);
  Vector2 b = to_screen(to);
  const auto inside = [this](Vector2 p) {
    return p.x >= pixel_box_.xmin && p.x <= pixel_box_.xmax && p.y >= pixel_box_.ymin && p.y <= pixel_box_.ymax;
  };
  if (!(inside(a) && inside(b)) && !clip_segment(a, b, pixel_box_)) return;
  const gfx::Point start = to_pixel(a);
  const gfx::Point end = to_pixel(b);
  // Most segments of a large drawing seen whole are a pixel or a few; those
  // inside the area are set here, the longer ones drawn by the surface.
  const int dx = end.x - start.x;
  const int dy = end.y - start.y;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  if (steps <= kShortSegmentPx && area_.contains(start) && area_.contains(end)) {
    // Bresenham, one pixel per step along the longer axis.
    const int sx = dx >= 0 ? 1 : -1;
    const int sy = dy >= 0 ? 1 : -1;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    int x = start.x;
    int y = start.y;
    int error = (ax >= ay ? ax : ay) / 2;
    for (int i = 0; i <= steps; ++i) {
      surface_.put_pixel_raw(x, y, pen_);
      if (ax >= ay) {
        x += sx;
        error -= ay;
        if (error < 0) {
          y += sy;
          error += ax;
        }
      } else {
        y += sy;
        error -= ax;
        if (error < 0) {
          x += sx;
          error += ay;
        }
      }
    }
    return;
  }
  surface_.line(start, end);
}

void ScreenDevice::fill_quadrilateral(const std::array<Vector2, 4>& corners) {
  std::array<Vector2, 4> on_screen;
  for (std::size_t i = 0; i < corners.size(); ++i) on_screen[i] = to_screen(corners[i]);
  const std::vector<Vector2> inside = clip_convex_polygon(on_screen, pixel_box_);
  if (inside.empty()) return;
  std::vector<gfx::Point> pixels;
  pixels.reserve(inside.size());
  for (const Vector2& p : inside) pixels.push_back(to_pixel(p));
  surface_.fill_polygon(pixels);
}

}  // namespace tessary::display_module
