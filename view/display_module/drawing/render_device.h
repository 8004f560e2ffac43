// What a drawing is rendered onto: the screen (a rectangle of the screen
// surface), a plotter file, or a bounds collector. The renderer gives a device
// only three kinds of output: colour changes, straight segments and filled
// four-sided areas, all in view-plane drawing units. Every point it gives is
// a number within `farthest_drawn_coordinate` of the origin in x and y; a
// device that converts to integers still clamps what its own scale makes of
// them.
#pragma once

#include <array>

#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

// The part of the view plane a device shows: lower-left corner and size in
// drawing units. Devices take a width of 0 as 1, a height of 0 as the width
// and negative sizes as their absolute values.
struct ViewExtent {
  double xmin = 0.0;
  double ymin = 0.0;
  double width = 1.0;
  double height = 1.0;

  // The extent with the sizes made usable as stated above.
  ViewExtent normalised() const;
  Vector2 centre() const { return {xmin + width / 2.0, ymin + height / 2.0}; }
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Called by the renderer before the first output of a draw.
  virtual void set_view_extent(const ViewExtent& extent) = 0;
  // How long one device step (a pixel, a plotter unit) is in drawing units
  // for the extent set; the renderer divides curves to this fineness.
  virtual double drawing_units_per_step() const = 0;

  // AutoCAD colour number 1..255; 0 (by block) and 256 (by layer) never
  // reach a device, the renderer resolves them first.
  virtual void select_colour(int colour) = 0;
  virtual void line(Vector2 from, Vector2 to) = 0;
  // Corners in outline order.
  virtual void fill_quadrilateral(const std::array<Vector2, 4>& corners) = 0;
};

}  // namespace tessary::drawing
