// One draw of a drawing onto a device: the walk over a space, its viewports,
// blocks and external references, resolving each entity's style and handing
// it to the geometry of its kind (line_geometry.h, curve_geometry.h,
// polyline_geometry.h, text_geometry.h). Used by Renderer only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "view/display_module/drawing/block_box.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/entity_style.h"
#include "view/display_module/drawing/external_references.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/linetype_pattern.h"
#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/render_limits.h"
#include "view/display_module/drawing/render_pen.h"
#include "view/display_module/drawing/text_geometry.h"

namespace tessary::drawing {

// What the entities of one list (a space or a block definition) inherit.
struct BlockContext {
  const dwg::Drawing* drawing = nullptr;   // whose tables the entities use
  Affine3 to_view;                         // block coordinates to view plane
  bool inherit_layer = false;              // layer-0 entities take insert_layer
  int zero_layer = -1;                     // index of layer "0" in `drawing`
  LayerReference insert_layer;
  int block_colour = 7;                    // what BYBLOCK colour means
  LinetypeReference block_linetype;        // what BYBLOCK linetype means
  int depth = 0;
  // Inside an insert of a block (or external reference) that carries the
  // display mark every entity takes this colour; -1 elsewhere.
  int highlight_colour = -1;
};

// The AutoCAD colour a block marked in the Blocks or References list is
// drawn in.
inline constexpr int kMarkedBlockColour = 6;  // AutoCAD magenta

class RenderPass {
 public:
  // `block_boxes` (may be nullptr: no culling of inserts) keeps the measured
  // blocks from one draw to the next.
  RenderPass(const dwg::Drawing& drawing, FontLibrary& fonts, const DisplaySettings& settings,
             ExternalReferences* external_references, const RenderLimits& limits,
             RenderDevice& device, const ViewExtent& extent, BlockBoxes* block_boxes = nullptr);
  RenderPass(const RenderPass&) = delete;
  RenderPass& operator=(const RenderPass&) = delete;

  // The entities of the host drawing's model space (paper_space false) or
  // paper space, through `to_view`.
  void draw_space(bool paper_space, const Affine3& to_view);
  // Model space through each paper-space viewport, clipped to it.
  void draw_viewports(const Affine3& paper_to_view);

  const RenderResult& result() const { return result_; }

 private:
  // The walk.
  void draw_list(const dwg::EntityList& list, const BlockContext& context,
                 std::optional<bool> paper_space);
  bool draw_entity(const dwg::EntityList& list, std::size_t position, const BlockContext& context);
  std::optional<EntityStyle> resolve(const dwg::Entity& entity, const BlockContext& context);
  const dwg::Layer* layer_of(const LayerReference& layer) const;
  const DashPattern* pattern_of(const LinetypeReference& linetype);
  bool spend_budget();

  void draw_insert(const dwg::EntityList& list, std::size_t position, const dwg::Entity& entity,
                   const EntityStyle& style, const BlockContext& context);
  void draw_block(int block_index, const Affine3& placement,
                  const EntityStyle& style, const BlockContext& context);
  const BlockBox& block_box(const dwg::Drawing& drawing, int block_index);
  bool box_outside_view(const BlockBox& box, const Affine3& to_view) const;
  void draw_dimension(const dwg::EntityList& list, const dwg::Entity& entity,
                      const EntityStyle& style, const BlockContext& context);

  const dwg::Drawing& drawing_;
  FontLibrary& fonts_;
  const DisplaySettings& settings_;
  ExternalReferences* external_references_;
  RenderLimits limits_;
  ViewExtent extent_;
  RenderResult result_;
  // What the entity geometry draws with; counts its outputs in result_.
  RenderPen pen_;
  TextGeometry texts_;
  // Blocks being drawn, for cycle detection.
  std::vector<std::pair<const dwg::Drawing*, int>> active_blocks_;
  // Layers frozen in the viewport being drawn (host layer indexes).
  const std::vector<std::int16_t>* viewport_frozen_ = nullptr;
  std::map<std::pair<const dwg::Drawing*, int>, std::optional<DashPattern>> patterns_;
  BlockBoxes* block_boxes_ = nullptr;
  // Measuring passes draw everything, whatever layer it is on.
  bool ignore_visibility_ = false;
};

}  // namespace tessary::drawing
