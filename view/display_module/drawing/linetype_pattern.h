// Dash patterns of linetypes: a path is cut into the pattern's dashes
// (positive lengths), gaps (negative) and dots (zero), the pattern running on
// along the whole path.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

// The most dashes one path is cut into; a finer pattern draws continuous.
inline constexpr std::size_t most_dashes_per_path = 20000;

class DashPattern {
 public:
  // `dashes` as the LTYPE table stores them, every length multiplied by
  // `scale`. A pattern without any gap, or whose lengths are not usable,
  // draws continuous.
  DashPattern(std::span<const double> dashes, double scale);
  // Continuous.
  DashPattern() = default;

  bool continuous() const { return elements_.empty(); }
  double period() const { return period_; }

  // Calls `segment(from, to)` for every piece of ink along the polyline
  // `points` (closed: back to the first point). Dots come out as segments of
  // zero length. A path that would need more than `most_pieces` pieces is
  // drawn continuous instead, as a pattern too fine to see would be.
  void apply(std::span<const Vector3> points, bool closed,
             const std::function<void(Vector3, Vector3)>& segment,
             std::size_t most_pieces = most_dashes_per_path) const;

 private:
  std::vector<double> elements_;
  double period_ = 0.0;
};

}  // namespace tessary::drawing
