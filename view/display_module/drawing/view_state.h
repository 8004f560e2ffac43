// The view of one drawing window and the operations its menus call: extents,
// zoom to a rectangle, zoom in and out, pan, previous view, first view, named
// views, view point and refit to a new window size. Pure arithmetic: the
// caller renders afterwards (and supplies what was drawn for extents).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

// A requested view: the area around `centre` (view-plane coordinates) of at
// least `width` x `height` drawing units, seen along `direction`. The window
// shows the smallest area of its own proportions that holds it.
struct View {
  Vector2 centre{0, 0};
  double width = 1.0;
  double height = 1.0;
  Vector3 direction{0, 0, 1};
  friend bool operator==(const View&, const View&) = default;
};

// A view as the drawing header or a named view stores it: centre, height,
// width (0 when only the height is known, as in the header) and direction.
struct StoredView {
  Vector2 centre{0, 0};
  double height = 1.0;
  double width = 0.0;
  Vector3 direction{0, 0, 1};
};

class ViewState {
 public:
  // How many earlier views "previous view" can go back through.
  static constexpr std::size_t kHistoryLength = 25;

  // `first` is the view saved in the drawing when it was opened.
  ViewState(const StoredView& first, int window_width_px, int window_height_px);

  const View& current() const { return current_; }
  int window_width_px() const { return window_width_px_; }
  int window_height_px() const { return window_height_px_; }
  // The part of the view plane the window shows: the current view widened to
  // the window's proportions, about the same centre, and by half a pixel all
  // round, so that the view's edges lie on the window's outer pixels.
  ViewExtent extent() const;
  // Drawing units per pixel at the current view.
  double units_per_pixel() const;
  std::size_t history_size() const { return history_.size(); }

  // Show `drawn` (the bounds of what is drawn, in the current direction's view
  // plane) as large as it fits. Empty bounds leave the view unchanged.
  bool zoom_extents(const Bounds2& drawn);
  // Show the rectangle between two view-plane corners; a rectangle without
  // area leaves the view unchanged.
  bool zoom_window(Vector2 corner, Vector2 opposite_corner);
  // Make everything twice as large (zoom in) or half as large (zoom out),
  // about the centre.
  void zoom_in();
  void zoom_out();
  // Make everything `factor` times as large about `fixed`, which stays
  // where it is in the window (the mouse wheel).
  bool zoom_about(Vector2 fixed, double factor);
  // Move what is shown by `displacement` drawing units (the drawing moves,
  // the window stays).
  void pan(Vector2 displacement);
  // Show the window pixel rectangle's contents: the rectangle dragged for
  // "Zoom W", in window pixels from the top-left corner.
  bool zoom_pixel_rectangle(int left_px, int top_px, int right_px, int bottom_px);
  // The view-plane point at a window pixel.
  Vector2 point_at_pixel(double x_px, double y_px) const;
  // Back to the view before the last change; false when there is none.
  bool previous();
  // The view of the drawing when it was opened.
  void first();
  // A named view of the drawing.
  void select(const StoredView& view);
  // A new viewing direction, showing `drawn` (the bounds in the new
  // direction's view plane) as large as it fits, as VPOINT does. A zero
  // direction is refused.
  bool set_view_point(Vector3 direction, const Bounds2& drawn);
  // The window has a new size: keep the centre and the scale at which the
  // current view fits the new window.
  void refit(int window_width_px, int window_height_px);

 private:
  void change_to(const View& next);
  static View from_stored(const StoredView& stored, double aspect);
  // The view fits between the centres of the first and the last pixel of
  // each axis, so that its edges fall inside those pixels (not on the far
  // border of the last one, which belongs to the pixel beyond the window):
  // the pixel steps between those centres.
  int columns_between() const;
  int rows_between() const;
  double aspect() const;

  View first_;
  View current_;
  std::deque<View> history_;
  int window_width_px_ = 1;
  int window_height_px_ = 1;
};

}  // namespace tessary::drawing
