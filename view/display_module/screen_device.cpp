#include "view/display_module/screen_device.h"

#include <cmath>

#include "view/display_module/clipping.h"
#include "view/display_module/colour_map.h"

namespace tessary::display_module {
namespace {

gfx::Point to_pixel(Vector2 p) {
  return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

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
  surface_.set_pen_colour(screen_colours_[static_cast<unsigned>(colour) & 0xFF]);
}

void ScreenDevice::line(Vector2 from, Vector2 to) {
  Vector2 a = to_screen(from);
  Vector2 b = to_screen(to);
  const auto inside = [this](Vector2 p) {
    return p.x >= pixel_box_.xmin && p.x <= pixel_box_.xmax && p.y >= pixel_box_.ymin && p.y <= pixel_box_.ymax;
  };
  if (!(inside(a) && inside(b)) && !clip_segment(a, b, pixel_box_)) return;
  surface_.line(to_pixel(a), to_pixel(b));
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
