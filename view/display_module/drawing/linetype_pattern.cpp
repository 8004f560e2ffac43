#include "view/display_module/drawing/linetype_pattern.h"

#include <cmath>

namespace tessary::drawing {

DashPattern::DashPattern(std::span<const double> dashes, double scale) {
  if (!std::isfinite(scale) || scale == 0.0) return;
  scale = std::abs(scale);
  bool has_gap = false;
  double period = 0.0;
  for (double dash : dashes) {
    if (!std::isfinite(dash)) return;
    if (dash < 0.0) has_gap = true;
    period += std::abs(dash) * scale;
  }
  if (!has_gap || !(period > 0.0) || !std::isfinite(period)) return;
  for (double dash : dashes) elements_.push_back(dash * scale);
  period_ = period;
}

void DashPattern::apply(std::span<const Vector3> points, bool closed,
                        const std::function<void(Vector3, Vector3)>& segment,
                        std::size_t most_pieces) const {
  const std::size_t count = points.size();
  if (count == 0) return;
  const std::size_t edges = closed ? count : count - 1;
  auto edge_end = [&](std::size_t i) { return points[(i + 1) % count]; };
  auto draw_continuous = [&] {
    for (std::size_t i = 0; i < edges; ++i) segment(points[i], edge_end(i));
  };
  if (continuous()) {
    draw_continuous();
    return;
  }
  double total = 0.0;
  for (std::size_t i = 0; i < edges; ++i) total += length(edge_end(i) - points[i]);
  if (!std::isfinite(total) || total / period_ * static_cast<double>(elements_.size()) >
                                   static_cast<double>(most_pieces)) {
    draw_continuous();
    return;
  }
  // Walk the path, element by element.
  std::size_t element = 0;
  double left_in_element = std::abs(elements_[0]);
  for (std::size_t i = 0; i < edges; ++i) {
    const Vector3 from = points[i];
    const Vector3 to = edge_end(i);
    const double edge_length = length(to - from);
    if (edge_length == 0.0) continue;
    const Vector3 step = (to - from) * (1.0 / edge_length);
    double done = 0.0;
    while (done < edge_length) {
      const double value = elements_[element];
      if (value == 0.0) {
        const Vector3 dot = from + step * done;
        segment(dot, dot);
        element = (element + 1) % elements_.size();
        left_in_element = std::abs(elements_[element]);
        continue;
      }
      const double piece = std::min(left_in_element, edge_length - done);
      if (value > 0.0) segment(from + step * done, from + step * (done + piece));
      done += piece;
      left_in_element -= piece;
      if (left_in_element <= 1e-12 * period_) {
        element = (element + 1) % elements_.size();
        left_in_element = std::abs(elements_[element]);
      }
    }
  }
}

}  // namespace tessary::drawing
