// A device that draws nothing and keeps the bounds of everything it is
// given: the renderer's answer to "extents".
#pragma once

#include "view/display_module/drawing/render_device.h"

namespace tessary::drawing {

class BoundsDevice final : public RenderDevice {
 public:
  void set_view_extent(const ViewExtent&) override {}
  // No device step: curves are divided at a fixed fineness.
  double drawing_units_per_step() const override { return 0.0; }
  void select_colour(int) override {}
  void line(Vector2 from, Vector2 to) override {
    bounds_.add(from);
    bounds_.add(to);
  }
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override {
    for (const Vector2& c : corners) bounds_.add(c);
  }

  const Bounds2& bounds() const { return bounds_; }

 private:
  Bounds2 bounds_;
};

}  // namespace tessary::drawing
