// The device that draws a view into a rectangle of the screen surface: the
// view extent is fitted into the rectangle (same scale on both axes, centred),
// y grows upwards in the drawing and downwards on the screen.
#pragma once

#include <array>
#include <cstdlib>
#include <limits>

#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/render_device.h"

namespace tessary::drawing {

class ScreenDevice final : public RenderDevice {
 public:
  // `surface` must outlive the device. Everything drawn stays inside `area`
  // (itself cut to the surface); the surface's clip rectangle is restored
  // when the device goes.
  ScreenDevice(gfx::ScreenSurface& surface, const gfx::Rect& area);
  ~ScreenDevice() override;
  ScreenDevice(const ScreenDevice&) = delete;
  ScreenDevice& operator=(const ScreenDevice&) = delete;

  void set_view_extent(const ViewExtent& extent) override;
  double drawing_units_per_step() const override { return 1.0 / scale_; }
  void select_colour(int colour) override {
    pen_ = static_cast<std::uint8_t>(screen_colours_[static_cast<unsigned>(colour) & 0xFF]);
    surface_.set_pen_colour(pen_);
  }
  void line(Vector2 from, Vector2 to) override { line_between(from, pixel_for(from), to, pixel_for(to)); }
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override;

  // The pixel line() puts a view-plane point on, or `outside` when the point
  // lies beyond the pixel box (the area and a pixel round it), or is not a
  // number, and the segment must be clipped first.
  static constexpr gfx::Point outside{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  gfx::Point pixel_for(Vector2 p) const {
    const Vector2 position = to_screen(p);
    return inside_pixel_box(position) ? pixel_of(position) : outside;
  }
  // line(from, to), given the pixels pixel_for() gave for them: a path's
  // points are worked out once each, not once per segment end.
  void line_between(Vector2 from, gfx::Point a, Vector2 to, gfx::Point b) {
    if (a.x == outside.x || b.x == outside.x) {
      clipped_line(to_screen(from), to_screen(to));
    } else if (a == b) {
      if (area_.contains(a)) dot(a);
    } else if (std::abs(b.x - a.x) <= 1 && std::abs(b.y - a.y) <= 1 && area_.contains(a) && area_.contains(b)) {
      // Neighbouring pixels: the line is its two ends.
      dot(a);
      dot(b);
    } else {
      short_or_long_line(a, b);
    }
  }

  // The screen position (in pixels, not rounded) of a view-plane point.
  Vector2 to_screen(Vector2 p) const {
    return {origin_x_ + (p.x - extent_.xmin) * scale_, origin_y_ - (p.y - extent_.ymin) * scale_};
  }
  const gfx::Rect& area() const { return area_; }
  gfx::ScreenSurface& surface() const { return surface_; }

 private:
  // Segments up to this many pixels long are set pixel by pixel.
  static constexpr int kShortSegmentPx = 8;

  bool inside_pixel_box(Vector2 p) const {
    return p.x >= pixel_box_.xmin && p.x <= pixel_box_.xmax && p.y >= pixel_box_.ymin && p.y <= pixel_box_.ymax;
  }
  // The pixel holding a screen position. Positions are clipped to the
  // pixel box first; what rounding in the clipping of a huge segment leaves
  // outside it (or a NaN) is put on its edge, so that the conversion to int
  // is always in range.
  static int floor_to_int(double value, double low, double high) {
    if (!(value >= low)) value = low;
    if (!(value <= high)) value = high;
    const int truncated = static_cast<int>(value);
    return truncated - (value < truncated ? 1 : 0);
  }
  gfx::Point pixel_of(Vector2 p) const {
    return {floor_to_int(p.x, pixel_box_.xmin, pixel_box_.xmax), floor_to_int(p.y, pixel_box_.ymin, pixel_box_.ymax)};
  }
  // Sets a pixel inside the area; one that has the pen colour already is
  // left alone (most pixels of a dense drawing are drawn many times).
  [[gnu::always_inline]] void plot(int x, int y) {
    if (surface_.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface_.width()) +
                          static_cast<std::size_t>(x)] != pen_) {
      surface_.put_pixel_raw(x, y, pen_);
    }
  }
  // A segment of one pixel; the same dot again (curves and texts far
  // smaller than a pixel give many) is passed over at once.
  [[gnu::always_inline]] void dot(gfx::Point pixel) {
    if (pixel == last_dot_ && pen_ == last_dot_pen_ && surface_.generation() == last_dot_generation_) return;
    plot(pixel.x, pixel.y);
    last_dot_ = pixel;
    last_dot_pen_ = pen_;
    last_dot_generation_ = surface_.generation();
  }
  // A segment between two pixels of the area, a pixel or more apart.
  void short_or_long_line(gfx::Point start, gfx::Point end);
  // A segment reaching out of the pixel box, in screen positions.
  void clipped_line(Vector2 a, Vector2 b);

  gfx::ScreenSurface& surface_;
  gfx::Rect area_;
  gfx::Rect saved_clip_;
  Bounds2 pixel_box_;  // the area in screen pixels, a pixel wider all round
  ViewExtent extent_;
  double scale_ = 1.0;  // pixels per drawing unit
  double origin_x_ = 0.0;
  double origin_y_ = 0.0;
  std::array<int, 256> screen_colours_{};
  std::uint8_t pen_ = 15;
  // The last dot set, its colour and the surface's generation just after:
  // while the generation stays, the dot still has that colour.
  gfx::Point last_dot_{-1, -1};
  std::uint8_t last_dot_pen_ = 0;
  std::uint64_t last_dot_generation_ = ~std::uint64_t{0};
};

}  // namespace tessary::drawing
