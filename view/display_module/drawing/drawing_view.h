// One open drawing as a drawing window shows it: the drawing, its renderer
// and its view state, with the view operations of the window's menus (pan,
// zoom window, zoom in and out, previous view, extents, first view, named
// views, view point, refit) and the redraw into a rectangle of the screen.
// The command line's PNG output uses the same object, so both draw alike.
#pragma once

#include <memory>
#include <string_view>

#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/drawing/view_state.h"

namespace tessary::drawing {

// The view saved in the drawing's header (the first view).
StoredView header_view(const dwg::Drawing& drawing);
// A named view of the drawing's VIEW table.
StoredView stored_view(const dwg::View& view);

class DrawingView {
 public:
  // Everything passed must outlive the view; `external_references` may be
  // nullptr. The window's drawing area is `width_px` x `height_px`.
  DrawingView(const dwg::Drawing& drawing, FontLibrary& fonts, const DisplaySettings& settings,
              ExternalReferences* external_references, int width_px, int height_px,
              RenderLimits limits = {});
  DrawingView(const DrawingView&) = delete;
  DrawingView& operator=(const DrawingView&) = delete;

  const dwg::Drawing& drawing() const { return drawing_; }
  ViewState& state() { return state_; }
  const ViewState& state() const { return state_; }
  Renderer& renderer() { return renderer_; }

  // Clears `area` of `surface` to its background and draws the current view
  // into it. The area's size should be the one the view was fitted to
  // (refit() after a resize).
  RenderResult draw(gfx::ScreenSurface& surface, const gfx::Rect& area);
  // Draws the current view onto any device (the plotter's, for one).
  RenderResult draw(RenderDevice& device);

  // The menus' view operations.
  bool extents();
  void zoom_in() { state_.zoom_in(); }
  void zoom_out() { state_.zoom_out(); }
  void pan(Vector2 displacement) { state_.pan(displacement); }
  // Pan by a drag on the window: the drawing follows the mouse, `dx_px` to
  // the right and `dy_px` down.
  void pan_pixels(int dx_px, int dy_px) {
    const double per_pixel = state_.units_per_pixel();
    state_.pan({dx_px * per_pixel, -dy_px * per_pixel});
  }
  // Zoom to a rectangle dragged on the window, in pixels from its top-left.
  bool zoom_pixel_rectangle(int left_px, int top_px, int right_px, int bottom_px) {
    return state_.zoom_pixel_rectangle(left_px, top_px, right_px, bottom_px);
  }
  bool zoom_window(Vector2 corner, Vector2 opposite) { return state_.zoom_window(corner, opposite); }
  bool previous() { return state_.previous(); }
  void first() { state_.first(); }
  // The named view `name` (compared without regard to case); false when the
  // drawing has none of that name.
  bool select_view(std::string_view name);
  // The viewing direction and the view point dialog's values.
  Vector3 view_point() const { return state_.current().direction; }
  // Sets the direction and shows the drawing's extents along it; a zero
  // direction is refused.
  bool set_view_point(Vector3 direction);
  void refit(int width_px, int height_px) { state_.refit(width_px, height_px); }

  // What is drawn, in the view plane of the current direction.
  Bounds2 drawn_bounds();

 private:
  const dwg::Drawing& drawing_;
  Renderer renderer_;
  ViewState state_;
};

}  // namespace tessary::drawing
