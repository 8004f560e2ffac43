#include "view/display_module/drawing/svg_drawing.h"

#include "shell/ui_toolkit/graphics/code_page_437.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/svg_device.h"

namespace tessary::drawing {
namespace {

void add_result(RenderResult& sum, const RenderResult& part) {
  sum.entities_drawn += part.entities_drawn;
  sum.entities_skipped += part.entities_skipped;
  sum.outputs += part.outputs;
  sum.budget_exhausted = sum.budget_exhausted || part.budget_exhausted;
}

// Marks every top-level entity deleted that is not on `layer` (viewports
// excepted): the renderer then draws that layer's share alone.
void keep_layer(dwg::Drawing& copy, const dwg::Drawing& original, int layer) {
  auto& entities = copy.entities.entities;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const dwg::Entity& source = original.entities.entities[i];
    const bool keep = source.type == dwg::EntityType::viewport || source.layer == layer;
    entities[i].marks = keep ? source.marks : static_cast<std::uint8_t>(source.marks | dwg::entity_mark_deleted);
  }
}

}  // namespace

SvgDrawing draw_svg(const dwg::Drawing& drawing, FontLibrary& fonts, const DisplaySettings& settings,
                    ExternalReferences* external_references, int width_px, int height_px) {
  SvgDrawing result;
  DrawingView view(drawing, fonts, settings, external_references, width_px, height_px);
  view.extents();
  result.extents = view.state().extent();
  const ViewProjection projection(view.state().current().direction);

  for (const dwg::View& named : drawing.views) {
    if ((named.flags & dwg::table_flag_deleted) != 0) continue;
    if (!view.select_view(named.name)) continue;
    result.views.push_back({gfx::cp437_to_utf8(named.name), view.state().extent()});
  }

  dwg::Drawing copy = drawing;
  Renderer renderer(copy, fonts, settings, external_references);
  const bool paper_space = renderer.shows_paper_space();
  SvgDevice device(width_px);
  for (std::size_t layer = 0; layer < drawing.layers.size(); ++layer) {
    keep_layer(copy, drawing, static_cast<int>(layer));
    // A layer with paper-space entities alone would turn the picture into
    // model space: what it holds is not seen then.
    if (renderer.shows_paper_space() != paper_space) continue;
    const std::string name = gfx::cp437_to_utf8(drawing.layers[layer].name);
    device.begin_group(name);
    const std::size_t paths_before = device.path_count();
    add_result(result.render, renderer.draw(device, projection, result.extents));
    device.end_group();
    if (device.path_count() > paths_before) result.layers.push_back(name);
  }
  result.path_count = device.path_count();
  result.document = device.document(result.extents);
  return result;
}

}  // namespace tessary::drawing
