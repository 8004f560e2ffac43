// Helpers for the renderer tests: a device that records what it is given and
// small drawings built in code.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/render_device.h"

namespace tessary::drawing::testing {

struct RecordedLine {
  int colour = 0;
  Vector2 from;
  Vector2 to;
};

struct RecordedQuad {
  int colour = 0;
  std::array<Vector2, 4> corners;
};

struct RecordedArc {
  int colour = 0;
  ViewArc arc;
};

// Records what it is given; with `draws_curves` it takes arcs as curves,
// otherwise the renderer divides them into lines.
class RecordingDevice final : public RenderDevice {
 public:
  explicit RecordingDevice(double units_per_step = 0.01, bool draws_curves = false)
      : units_per_step_(units_per_step), draws_curves_(draws_curves) {}
  void set_view_extent(const ViewExtent& extent) override { extent_ = extent; }
  double drawing_units_per_step() const override { return units_per_step_; }
  void select_colour(int colour) override {
    colour_ = colour;
    ++colour_changes;
  }
  void line(Vector2 from, Vector2 to) override { lines.push_back({colour_, from, to}); }
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override {
    quads.push_back({colour_, corners});
  }
  bool arc(const ViewArc& arc) override {
    if (!draws_curves_) return false;
    arcs.push_back({colour_, arc});
    return true;
  }

  Bounds2 bounds() const {
    Bounds2 b;
    for (const auto& l : lines) {
      b.add(l.from);
      b.add(l.to);
    }
    for (const auto& q : quads) {
      for (const auto& c : q.corners) b.add(c);
    }
    return b;
  }
  std::size_t lines_of_colour(int colour) const {
    std::size_t count = 0;
    for (const auto& l : lines) count += l.colour == colour ? 1 : 0;
    return count;
  }

  std::vector<RecordedLine> lines;
  std::vector<RecordedQuad> quads;
  std::vector<RecordedArc> arcs;
  int colour_changes = 0;
  ViewExtent extent_;

 private:
  double units_per_step_;
  bool draws_curves_ = false;
  int colour_ = 0;
};

// A drawing with layer "0" (white), linetype CONTINUOUS and style STANDARD.
inline dwg::Drawing empty_drawing() {
  dwg::Drawing drawing;
  dwg::Layer zero;
  zero.name = "0";
  zero.colour = 7;
  drawing.layers.push_back(zero);
  dwg::Linetype continuous;
  continuous.name = "CONTINUOUS";
  drawing.linetypes.push_back(continuous);
  dwg::TextStyle standard;
  standard.name = "STANDARD";
  standard.font_file = "txt";
  drawing.styles.push_back(standard);
  return drawing;
}

// Linetype DASHED (dash 0.5, gap 0.25) added to the drawing; its index.
inline std::int16_t add_dashed_linetype(dwg::Drawing& drawing) {
  dwg::Linetype dashed;
  dashed.name = "DASHED";
  dashed.dashes = {0.5, -0.25};
  dashed.pattern_length = 0.75;
  drawing.linetypes.push_back(dashed);
  return static_cast<std::int16_t>(drawing.linetypes.size() - 1);
}

inline std::int16_t test_layer(dwg::Drawing& drawing, const std::string& name, std::int16_t colour,
                              std::uint8_t flags = 0) {
  dwg::Layer layer;
  layer.name = name;
  layer.colour = colour;
  layer.flags = flags;
  drawing.layers.push_back(layer);
  return static_cast<std::int16_t>(drawing.layers.size() - 1);
}

inline std::int16_t test_block(dwg::Drawing& drawing, const std::string& name, dwg::Point3 base = {}) {
  dwg::Block block;
  block.name = name;
  block.defined = true;
  block.base = base;
  drawing.blocks.push_back(block);
  return static_cast<std::int16_t>(drawing.blocks.size() - 1);
}

struct Properties {
  std::int16_t layer = 0;
  std::int16_t colour = dwg::colour_by_layer;
  std::int16_t linetype = dwg::linetype_by_layer;
  double elevation = 0.0;
  double thickness = 0.0;
  bool paper_space = false;
};

inline dwg::Entity& add_entity(dwg::EntityList& list, dwg::EntityType type, std::size_t index,
                               const Properties& p = {}) {
  dwg::Entity e;
  e.type = type;
  e.index = static_cast<std::uint32_t>(index);
  e.layer = p.layer;
  e.colour = p.colour;
  e.linetype = p.linetype;
  e.elevation = p.elevation;
  e.thickness = p.thickness;
  if (p.paper_space) e.marks |= dwg::entity_mark_paper_space;
  list.entities.push_back(e);
  return list.entities.back();
}

inline void add_line(dwg::EntityList& list, dwg::Point3 a, dwg::Point3 b, const Properties& p = {}) {
  list.lines.push_back({a, b});
  add_entity(list, dwg::EntityType::line, list.lines.size() - 1, p);
}

inline void add_circle(dwg::EntityList& list, dwg::Point2 centre, double radius, const Properties& p = {}) {
  list.circles.push_back({centre, radius});
  add_entity(list, dwg::EntityType::circle, list.circles.size() - 1, p);
}

inline void add_insert(dwg::EntityList& list, const dwg::Insert& insert, const Properties& p = {}) {
  list.inserts.push_back(insert);
  add_entity(list, dwg::EntityType::insert, list.inserts.size() - 1, p);
}

inline void add_face(dwg::EntityList& list, const std::array<dwg::Point3, 4>& corners,
                     std::uint16_t invisible = 0, const Properties& p = {}) {
  dwg::Face3d face;
  face.corners = corners;
  face.invisible_edges = invisible;
  list.faces.push_back(face);
  add_entity(list, dwg::EntityType::face3d, list.faces.size() - 1, p);
}

}  // namespace tessary::drawing::testing
