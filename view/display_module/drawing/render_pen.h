// What the entity geometry draws with during one pass: colour changes,
// segments, paths (dashed by their linetype), filled or outlined
// quadrilaterals, and arcs divided as finely as the device shows them, each
// counted against the pass's output budget. Points that are not numbers or
// lie past the drawn reach never reach the device.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/entity_style.h"
#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/render_geometry.h"
#include "view/display_module/drawing/render_limits.h"

namespace tessary::drawing {

class RenderPen {
 public:
  // `result` counts the outputs and marks the budget spent; it must outlive
  // the pen.
  RenderPen(RenderDevice& device, const RenderLimits& limits, const ViewExtent& extent, RenderResult& result);
  RenderPen(const RenderPen&) = delete;
  RenderPen& operator=(const RenderPen&) = delete;

  // The device's step, fixed for the draw (a clipping device passes its
  // target's on); 0 while bounds are collected.
  double step() const { return step_; }
  const ViewExtent& extent() const { return extent_; }
  RenderDevice& device() const { return *device_; }
  // Draws onto `device` from now on (a viewport's clipping device), keeping
  // the step.
  void set_device(RenderDevice& device) { device_ = &device; }

  void set_colour(int colour);
  // Counts `count` outputs against the budget; false (and the pass ends)
  // when it is spent.
  bool spend_output(std::size_t count);

  // Geometry, in the entity's coordinates (`to_view` includes its OCS).
  void segment(Vector3 from, Vector3 to, const Affine3& to_view);
  void path(std::span<const Vector3> points, bool closed, const Affine3& to_view, const EntityStyle& style);
  // The path, and with a non-zero `offset` (thickness along the extrusion)
  // its copy moved by it and the edges joining the two.
  void extruded_path(std::span<const Vector3> points, bool closed, Vector3 offset, const Affine3& to_view,
                     const EntityStyle& style);
  void quadrilateral(const std::array<Vector3, 4>& corners, const Affine3& to_view, bool filled);
  // Appends the points of an arc (`sweep` signed, radians), its end included.
  void arc_points(Vector3 centre, double radius, double start, double sweep, const Affine3& to_view,
                  std::vector<Vector3>& points) const;
  // A continuous arc seen square-on, as one curve of a device that draws
  // curves; false (nothing drawn) otherwise.
  bool device_arc(Vector3 centre, double radius, double start, double sweep, const Affine3& to_view,
                  const EntityStyle& style);
  // Whether a circle of `radius` about `centre` lies wholly outside the view.
  bool outside_view(Vector3 centre, double radius, const Affine3& to_view) const;
  // The largest stretch of `to_view` (kept for the last transform asked about).
  double stretch_of(const Affine3& to_view) const;

  // Reused for the points of circles, arcs and text strokes and for the
  // vertices of polylines (never across a nested draw), so that drawing
  // them does not allocate.
  std::vector<Vector3>& scratch_points() { return scratch_points_; }
  std::vector<const dwg::Vertex*>& scratch_vertices() { return scratch_vertices_; }

 private:
  int arc_steps(double radius, double sweep, const Affine3& to_view) const;

  RenderDevice* device_;
  RenderLimits limits_;
  ViewExtent extent_;
  double step_ = 0.0;
  RenderResult& result_;
  int current_colour_ = -1;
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
  mutable Affine3 stretch_matrix_;
  mutable double stretch_ = 1.0;
};

}  // namespace tessary::drawing
