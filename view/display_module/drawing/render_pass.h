// One draw of a drawing onto a device: the walk over a space, blocks and
// external references, and the geometry of each entity type. Used by
// Renderer only.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "view/display_module/drawing/block_box.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/linetype_pattern.h"
#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/drawing/text_layout.h"

namespace tessary::drawing {

// A layer of some drawing (the host or an external reference).
struct LayerReference {
  const dwg::Drawing* drawing = nullptr;
  int index = 0;
};

// A linetype of some drawing; index -1 is continuous.
struct LinetypeReference {
  const dwg::Drawing* drawing = nullptr;
  int index = -1;
};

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

// The properties an entity is drawn with.
struct EntityStyle {
  int colour = 7;
  LayerReference layer;
  LinetypeReference linetype;
  const DashPattern* pattern = nullptr;  // nullptr: continuous
};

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
  // Counts `count` outputs against the budget; false (and the pass ends)
  // when it is spent.
  bool spend_output(std::size_t count);

  void draw_insert(const dwg::EntityList& list, std::size_t position, const dwg::Entity& entity,
                   const EntityStyle& style, const BlockContext& context);
  void draw_block(int block_index, const Affine3& placement,
                  const EntityStyle& style, const BlockContext& context);
  const BlockBox& block_box(const dwg::Drawing& drawing, int block_index);
  bool box_outside_view(const BlockBox& box, const Affine3& to_view) const;
  void draw_dimension(const dwg::EntityList& list, const dwg::Entity& entity,
                      const EntityStyle& style, const BlockContext& context);

  // Geometry, in the entity's coordinates (`to_view` includes its OCS).
  void set_colour(int colour);
  void path(std::span<const Vector3> points, bool closed, const Affine3& to_view,
            const EntityStyle& style);
  // The path, and with a non-zero `offset` (thickness along the extrusion)
  // its copy moved by it and the edges joining the two.
  void extruded_path(std::span<const Vector3> points, bool closed, Vector3 offset,
                     const Affine3& to_view, const EntityStyle& style);
  // Whether a circle of `radius` about `centre` lies wholly outside the view.
  bool outside_view(Vector3 centre, double radius, const Affine3& to_view) const;
  void segment(Vector3 from, Vector3 to, const Affine3& to_view);
  void quadrilateral(const std::array<Vector3, 4>& corners, const Affine3& to_view, bool filled);
  int arc_steps(double radius, double sweep, const Affine3& to_view) const;
  void arc_points(Vector3 centre, double radius, double start, double sweep, const Affine3& to_view,
                  std::vector<Vector3>& points) const;
  // A continuous arc seen square-on, as one curve of a device that draws
  // curves; false (nothing drawn) otherwise.
  bool device_arc(Vector3 centre, double radius, double start, double sweep, const Affine3& to_view,
                  const EntityStyle& style);

  void draw_line(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s, const Affine3& m);
  void draw_point(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s, const Affine3& m);
  void draw_circle(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s, const Affine3& m);
  void draw_arc(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s, const Affine3& m);
  void draw_quad(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s, const Affine3& m);
  void draw_face(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s, const Affine3& m);
  void draw_polyline(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s, const Affine3& m);
  void draw_flat_polyline(std::span<const dwg::Vertex> vertices, const dwg::Polyline& polyline,
                          const dwg::Entity& e, const EntityStyle& s, const Affine3& m);
  void draw_mesh(std::span<const dwg::Vertex> vertices, const dwg::Polyline& polyline,
                 const EntityStyle& s, const Affine3& m);
  void draw_polyface(std::span<const dwg::Vertex> vertices, const EntityStyle& s, const Affine3& m);
  void draw_text(const dwg::TextData& text, double elevation, const dwg::Drawing& drawing,
                 const EntityStyle& s, const Affine3& m);
  // The fonts of a text style, looked up once per draw.
  const TextFonts& fonts_for_style(const dwg::Drawing& drawing, std::size_t style_index);
  void draw_shape(const dwg::EntityList& list, const dwg::Entity& e, const dwg::Drawing& drawing,
                  const EntityStyle& s, const Affine3& m);
  void draw_viewport_frame(const dwg::Viewport& viewport, const EntityStyle& s, const Affine3& m);

  const dwg::Drawing& drawing_;
  FontLibrary& fonts_;
  const DisplaySettings& settings_;
  ExternalReferences* external_references_;
  RenderLimits limits_;
  RenderDevice* device_;
  ViewExtent extent_;
  // The device's step, fixed for the draw (a clipping device passes its
  // target's on).
  double step_ = 0.0;
  RenderResult result_;
  int current_colour_ = -1;
  // Blocks being drawn, for cycle detection.
  std::vector<std::pair<const dwg::Drawing*, int>> active_blocks_;
  // Layers frozen in the viewport being drawn (host layer indexes).
  const std::vector<std::int16_t>* viewport_frozen_ = nullptr;
  std::map<std::pair<const dwg::Drawing*, int>, std::optional<DashPattern>> patterns_;
  // Reused for the points of circles, arcs and text strokes (never across a
  // nested draw), so that drawing them does not allocate.
  std::vector<Vector3> scratch_points_;
  std::vector<const dwg::Vertex*> scratch_vertices_;
  // The turn of one step round a whole circle, by number of steps, worked
  // out the first time a draw needs it.
  struct TurnStep {
    double cosine = 1.0;
    double sine = 0.0;
    bool known = false;
  };
  mutable std::vector<TurnStep> turn_steps_;
  // The largest stretch of the last transform asked about.
  double stretch_of(const Affine3& to_view) const;
  mutable Affine3 stretch_matrix_;
  mutable double stretch_ = 1.0;
  BlockBoxes* block_boxes_ = nullptr;
  // Measuring passes draw everything, whatever layer it is on.
  bool ignore_visibility_ = false;
  std::map<std::pair<const dwg::Drawing*, int>, TextFonts> style_fonts_;
};

// The object coordinate system of an extrusion direction (AutoCAD's
// arbitrary-axis rule), as a map from object to world coordinates.
Affine3 object_to_world(dwg::Point3 extrusion);

inline Vector3 to_vector(dwg::Point3 p) { return {p.x, p.y, p.z}; }

// `world` followed by the entity's object coordinate system, if it has one.
inline Affine3 with_object_system(const Affine3& world, const dwg::EntityList& list, const dwg::Entity& e) {
  return e.extrusion == dwg::no_extrusion ? world : world * object_to_world(list.extrusion_of(e));
}

}  // namespace tessary::drawing
