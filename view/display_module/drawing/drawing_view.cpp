#include "view/display_module/drawing/drawing_view.h"

#include <cctype>
#include <cmath>

#include "view/display_module/drawing/screen_device.h"
#include "view/display_module/drawing/view_direction.h"

namespace tessary::drawing {
namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

StoredView header_view(const dwg::Drawing& drawing) {
  const dwg::Header& header = drawing.header;
  StoredView view;
  view.centre = {header.view_center.x, header.view_center.y};
  view.height = header.view_size;
  view.width = 0.0;
  view.direction = header.tile_mode == 0 ? Vector3{0, 0, 1}
                                         : Vector3{header.view_direction.x, header.view_direction.y,
                                                   header.view_direction.z};
  return view;
}

StoredView stored_view(const dwg::View& view) {
  StoredView stored;
  stored.centre = {view.center.x, view.center.y};
  stored.height = view.height;
  stored.width = view.width;
  stored.direction = {view.direction.x, view.direction.y, view.direction.z};
  return stored;
}

DrawingView::DrawingView(const dwg::Drawing& drawing, FontLibrary& fonts,
                         const DisplaySettings& settings, ExternalReferences* external_references,
                         int width_px, int height_px, RenderLimits limits)
    : drawing_(drawing),
      renderer_(drawing, fonts, settings, external_references, limits),
      state_(header_view(drawing), width_px, height_px) {
  // Paper space is always seen in plan, whatever the header's direction.
  if (renderer_.shows_paper_space() && state_.current().direction != Vector3{0, 0, 1}) {
    StoredView first = header_view(drawing);
    first.direction = {0, 0, 1};
    state_ = ViewState(first, width_px, height_px);
  }
}

RenderResult DrawingView::draw(gfx::ScreenSurface& surface, const gfx::Rect& area) {
  surface.clear_rect(area);
  ScreenDevice device(surface, area);
  return draw(device);
}

RenderResult DrawingView::draw(RenderDevice& device) {
  const ViewProjection projection(state_.current().direction);
  return renderer_.draw(device, projection, state_.extent());
}

Bounds2 DrawingView::drawn_bounds() {
  return renderer_.drawn_bounds(ViewProjection(state_.current().direction));
}

bool DrawingView::extents() { return state_.zoom_extents(drawn_bounds()); }

bool DrawingView::select_view(std::string_view name) {
  for (const dwg::View& view : drawing_.views) {
    if ((view.flags & dwg::table_flag_deleted) != 0) continue;
    if (same_name(view.name, name)) {
      state_.select(stored_view(view));
      return true;
    }
  }
  return false;
}

bool DrawingView::set_view_point(Vector3 direction) {
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) {
    return false;
  }
  if (normalised(direction) == Vector3{}) return false;
  return state_.set_view_point(direction, renderer_.drawn_bounds(ViewProjection(direction)));
}

}  // namespace tessary::drawing
