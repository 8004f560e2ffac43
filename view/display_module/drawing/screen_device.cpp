#include "view/display_module/drawing/screen_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view/display_module/drawing/clipping.h"
#include "view/display_module/drawing/colour_map.h"

namespace tessary::drawing {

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

void ScreenDevice::clipped_line(Vector2 a, Vector2 b) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
  if (!clip_segment(a, b, pixel_box_)) return;
  const gfx::Point start = pixel_of(a);
  const gfx::Point end = pixel_of(b);
  if (start == end) {
    if (area_.contains(start)) dot(start);
    return;
  }
  short_or_long_line(start, end);
}

void ScreenDevice::short_or_long_line(gfx::Point start, gfx::Point end) {
  // Most segments of a large drawing seen whole are a pixel or a few; those
  // inside the area are set here, the longer ones drawn by the surface.
  const int dx = end.x - start.x;
  const int dy = end.y - start.y;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  if (steps > kShortSegmentPx || !area_.contains(start) || !area_.contains(end)) {
    surface_.line(start, end);
    return;
  }
  // Bresenham, one pixel per step along the longer axis.
  const int sx = dx >= 0 ? 1 : -1;
  const int sy = dy >= 0 ? 1 : -1;
  const int ax = std::abs(dx);
  const int ay = std::abs(dy);
  int x = start.x;
  int y = start.y;
  int error = (ax >= ay ? ax : ay) / 2;
  for (int i = 0; i <= steps; ++i) {
    plot(x, y);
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
}

void ScreenDevice::fill_quadrilateral(const std::array<Vector2, 4>& corners) {
  std::array<Vector2, 4> on_screen;
  for (std::size_t i = 0; i < corners.size(); ++i) on_screen[i] = to_screen(corners[i]);
  const std::vector<Vector2> inside = clip_convex_polygon(on_screen, pixel_box_);
  if (inside.empty()) return;
  std::vector<gfx::Point> pixels;
  pixels.reserve(inside.size());
  for (const Vector2& p : inside) pixels.push_back(pixel_of(p));
  surface_.fill_polygon(pixels);
  // The edge too, as the plotter edges a filled area: an area narrower
  // than a pixel covers no pixel's centre, and filled never shows less of
  // the drawing than the outline does.
  for (std::size_t i = 0; i < corners.size(); ++i) line(corners[i], corners[(i + 1) % corners.size()]);
}

}  // namespace tessary::drawing
