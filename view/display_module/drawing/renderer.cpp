#include "view/display_module/drawing/renderer.h"

#include <algorithm>

#include "view/display_module/drawing/bounds_device.h"
#include "view/display_module/drawing/render_pass.h"

namespace tessary::drawing {

Renderer::Renderer(const dwg::Drawing& drawing, FontLibrary& fonts, const DisplaySettings& settings,
                   ExternalReferences* external_references, RenderLimits limits)
    : drawing_(drawing),
      fonts_(fonts),
      settings_(settings),
      external_references_(external_references),
      limits_(limits) {}

bool Renderer::shows_paper_space() const {
  if (drawing_.header.tile_mode != 0) return false;
  const auto& entities = drawing_.entities.entities;
  return std::any_of(entities.begin(), entities.end(),
                     [](const dwg::Entity& e) { return e.paper_space() && !e.deleted(); });
}

Vector3 Renderer::header_direction() const {
  if (shows_paper_space()) return {0, 0, 1};
  const dwg::Point3& d = drawing_.header.view_direction;
  return {d.x, d.y, d.z};
}

RenderResult Renderer::draw(RenderDevice& device, const ViewProjection& projection,
                            const ViewExtent& extent) {
  device.set_view_extent(extent);
  RenderPass pass(drawing_, fonts_, settings_, external_references_, limits_, device, extent, &block_boxes_);
  const Affine3 to_view = projection.as_affine();
  if (shows_paper_space()) {
    pass.draw_space(true, to_view);
    pass.draw_viewports(to_view);
  } else {
    pass.draw_space(false, to_view);
  }
  return pass.result();
}

Bounds2 Renderer::drawn_bounds(const ViewProjection& projection) {
  BoundsDevice device;
  draw(device, projection, ViewExtent{});
  return device.bounds();
}

}  // namespace tessary::drawing
