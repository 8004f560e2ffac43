// What a drawing is rendered onto: the screen (a rectangle of the screen
// surface), a plotter file, a PDF page, or a bounds collector. The renderer
// gives a device colour changes, straight segments, filled four-sided areas
// and circular arcs, all in view-plane drawing units. Every point it gives
// is a number within `farthest_drawn_coordinate` of the origin in x and y
// (for an arc: its centre plus and minus its radius); a device that converts
// to integers still clamps what its own scale makes of them.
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

// A circular arc in the view plane: counter-clockwise from the angle `start`
// (radians, from the x axis) through `sweep`, 0 < sweep <= 2 pi; a sweep of
// 2 pi is a whole circle.
struct ViewArc {
  Vector2 centre;
  double radius = 0.0;
  double start = 0.0;
  double sweep = 0.0;
  friend bool operator==(const ViewArc&, const ViewArc&) = default;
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
  // An arc or circle as one curve, for devices that draw true curves; true
  // when drawn. A device without curves keeps this default, which draws
  // nothing and returns false: the renderer then divides the arc into
  // segments of the device's step and hands them to line(), as it does for
  // an arc seen at a slant or drawn with a linetype (which never come here).
  virtual bool arc(const ViewArc& arc) {
    static_cast<void>(arc);
    return false;
  }
};

}  // namespace tessary::drawing
