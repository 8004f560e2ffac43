// Clipping of segments and convex polygons to an axis-aligned rectangle, for
// the screen device (which must not hand huge coordinates to the surface) and
// for paper-space viewports (which show model space only inside their frame).
#pragma once

#include <array>
#include <span>
#include <vector>

#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

// Cuts the segment to `box`; false when nothing of it is inside.
bool clip_segment(Vector2& from, Vector2& to, const Bounds2& box);

// The part of the convex polygon `corners` inside `box`, in outline order;
// empty when nothing is inside.
std::vector<Vector2> clip_convex_polygon(std::span<const Vector2> corners, const Bounds2& box);

// A device that passes on only what lies inside a view-plane rectangle.
class ClippingDevice final : public RenderDevice {
 public:
  // `target` must outlive this device.
  ClippingDevice(RenderDevice& target, const Bounds2& box) : target_(target), box_(box) {}
  ClippingDevice(const ClippingDevice&) = delete;
  ClippingDevice& operator=(const ClippingDevice&) = delete;

  void set_view_extent(const ViewExtent& extent) override { target_.set_view_extent(extent); }
  double drawing_units_per_step() const override { return target_.drawing_units_per_step(); }
  void select_colour(int colour) override { target_.select_colour(colour); }
  void line(Vector2 from, Vector2 to) override;
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override;

 private:
  RenderDevice& target_;
  Bounds2 box_;
};

}  // namespace tessary::drawing
