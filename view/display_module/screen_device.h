// The device that draws a view into a rectangle of the screen surface: the
// view extent is fitted into the rectangle (same scale on both axes, centred),
// y grows upwards in the drawing and downwards on the screen.
#pragma once

#include <array>

#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/render_device.h"

namespace tessary::display_module {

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
  void select_colour(int colour) override;
  void line(Vector2 from, Vector2 to) override;
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override;

  // The screen position (in pixels, not rounded) of a view-plane point.
  Vector2 to_screen(Vector2 p) const {
    return {origin_x_ + (p.x - extent_.xmin) * scale_, origin_y_ - (p.y - extent_.ymin) * scale_};
  }
  const gfx::Rect& area() const { return area_; }

 private:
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
};

}  // namespace tessary::display_module
