// The vector device of the web catalogue: what the renderer draws, as SVG
// path elements in drawing units. Segments of one colour that join end to
// start become one path; the filled areas of one colour another. Callers may
// put what follows into named groups (the catalogue makes one per layer).
// Arcs and circles stay true curves. The y axis is turned over, so that the picture stands as on the screen.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "view/display_module/drawing/render_device.h"

namespace tessary::drawing {

class SvgDevice final : public RenderDevice {
 public:
  // Coordinates are written to a tenth of a step, a step being the extent's
  // width divided by `width_px` (the picture's nominal width).
  explicit SvgDevice(int width_px = 1200);
  SvgDevice(const SvgDevice&) = delete;
  SvgDevice& operator=(const SvgDevice&) = delete;

  void set_view_extent(const ViewExtent& extent) override;
  double drawing_units_per_step() const override { return step_; }
  void select_colour(int colour) override;
  void line(Vector2 from, Vector2 to) override;
  void fill_quadrilateral(const std::array<Vector2, 4>& corners) override;
  // Arcs and circles as SVG arcs of the stroke path: always drawn.
  bool arc(const ViewArc& arc) override;

  // What follows goes into <g data-layer="NAME"> until end_group. `name` is
  // UTF-8 and is escaped here.
  void begin_group(std::string_view name);
  void end_group();

  // The path elements written so far (the open ones included).
  std::size_t path_count() const { return path_count_ + (stroke_.empty() ? 0 : 1) + (fill_.empty() ? 0 : 1); }

  // The whole document: the paths inside an <svg> whose view box is `shown`
  // (view-plane coordinates). Ends any open group.
  std::string document(const ViewExtent& shown);

 private:
  void flush();
  void append_point(std::string& out, Vector2 p) const;
  void append_number(std::string& out, double value) const;

  int width_px_ = 1200;
  double step_ = 1.0;
  int decimals_ = 2;
  std::string colour_ = "#ffffff";
  std::string body_;
  std::string stroke_;  // the open path of segments, "M..L.."
  std::string fill_;    // the open path of filled areas
  Vector2 last_{};
  bool group_open_ = false;
  std::size_t path_count_ = 0;
};

// `text` with &, <, >, " and ' replaced by their entities.
std::string escape_markup(std::string_view text);

}  // namespace tessary::drawing
