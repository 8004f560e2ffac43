#include "view/display_module/drawing/view_state.h"

#include <algorithm>
#include <cmath>

namespace tessary::drawing {
namespace {

// Views smaller or larger than this are refused: the arithmetic of the
// transformations stays exact enough well inside these bounds.
constexpr double kSmallestSize = 1e-9;
constexpr double kLargestSize = largest_view_size;

bool usable_size(double size) {
  return std::isfinite(size) && size >= kSmallestSize && size <= kLargestSize;
}

bool usable_point(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

ViewState::ViewState(const StoredView& first, int window_width_px, int window_height_px)
    : window_width_px_(std::max(1, window_width_px)),
      window_height_px_(std::max(1, window_height_px)) {
  first_ = from_stored(first, aspect());
  current_ = first_;
}

int ViewState::columns_between() const { return std::max(1, window_width_px_ - 1); }

int ViewState::rows_between() const { return std::max(1, window_height_px_ - 1); }

double ViewState::aspect() const {
  return static_cast<double>(columns_between()) / static_cast<double>(rows_between());
}

View ViewState::from_stored(const StoredView& stored, double aspect) {
  View view;
  view.centre = usable_point(stored.centre) ? stored.centre : Vector2{};
  view.height = usable_size(stored.height) ? stored.height : 1.0;
  view.width = usable_size(stored.width) ? stored.width : view.height * aspect;
  view.direction = normalised(stored.direction) == Vector3{} ? Vector3{0, 0, 1}
                                                             : stored.direction;
  return view;
}

ViewExtent ViewState::extent() const {
  const double per_pixel = units_per_pixel();
  const double width = per_pixel * window_width_px_;
  const double height = per_pixel * window_height_px_;
  return ViewExtent{current_.centre.x - width / 2.0, current_.centre.y - height / 2.0, width,
                    height};
}

double ViewState::units_per_pixel() const {
  return std::max(current_.width / columns_between(), current_.height / rows_between());
}

void ViewState::change_to(const View& next) {
  if (next == current_) return;
  history_.push_back(current_);
  if (history_.size() > kHistoryLength) history_.pop_front();
  current_ = next;
}

bool ViewState::zoom_extents(const Bounds2& drawn) {
  if (drawn.empty()) return false;
  View next = current_;
  next.centre = {(drawn.xmin + drawn.xmax) / 2.0, (drawn.ymin + drawn.ymax) / 2.0};
  double width = drawn.width();
  double height = drawn.height();
  // A single point or a straight horizontal or vertical line still gets an
  // area around it.
  const double larger = std::max(width, height);
  const double fallback = larger > 0 ? larger : std::max(1.0, std::abs(next.centre.x) * 1e-6);
  if (!usable_size(width)) width = fallback;
  if (!usable_size(height)) height = fallback;
  if (!usable_size(width) || !usable_size(height) || !usable_point(next.centre)) return false;
  next.width = width;
  next.height = height;
  change_to(next);
  return true;
}

bool ViewState::zoom_window(Vector2 corner, Vector2 opposite_corner) {
  if (!usable_point(corner) || !usable_point(opposite_corner)) return false;
  const double width = std::abs(opposite_corner.x - corner.x);
  const double height = std::abs(opposite_corner.y - corner.y);
  if (!usable_size(width) || !usable_size(height)) return false;
  View next = current_;
  next.centre = (corner + opposite_corner) * 0.5;
  next.width = width;
  next.height = height;
  change_to(next);
  return true;
}

void ViewState::zoom_in() {
  View next = current_;
  if (!usable_size(next.width * 0.5) || !usable_size(next.height * 0.5)) return;
  next.width *= 0.5;
  next.height *= 0.5;
  change_to(next);
}

void ViewState::zoom_out() {
  View next = current_;
  if (!usable_size(next.width * 2.0) || !usable_size(next.height * 2.0)) return;
  next.width *= 2.0;
  next.height *= 2.0;
  change_to(next);
}

bool ViewState::zoom_about(Vector2 fixed, double factor) {
  if (!usable_point(fixed) || !std::isfinite(factor) || !(factor > 0)) return false;
  View next = current_;
  next.centre = fixed + (current_.centre - fixed) * (1.0 / factor);
  next.width = current_.width / factor;
  next.height = current_.height / factor;
  if (!usable_size(next.width) || !usable_size(next.height) || !usable_point(next.centre)) return false;
  change_to(next);
  return true;
}

void ViewState::pan(Vector2 displacement) {
  if (!usable_point(displacement)) return;
  View next = current_;
  next.centre = next.centre - displacement;
  if (!usable_point(next.centre)) return;
  change_to(next);
}

Vector2 ViewState::point_at_pixel(double x_px, double y_px) const {
  const ViewExtent e = extent();
  const double per_pixel = units_per_pixel();
  return {e.xmin + x_px * per_pixel, e.ymin + (window_height_px_ - y_px) * per_pixel};
}

bool ViewState::zoom_pixel_rectangle(int left_px, int top_px, int right_px, int bottom_px) {
  return zoom_window(point_at_pixel(left_px, top_px), point_at_pixel(right_px, bottom_px));
}

bool ViewState::previous() {
  if (history_.empty()) return false;
  current_ = history_.back();
  history_.pop_back();
  return true;
}

void ViewState::first() { change_to(first_); }

void ViewState::select(const StoredView& view) { change_to(from_stored(view, aspect())); }

bool ViewState::set_view_point(Vector3 direction, const Bounds2& drawn) {
  if (normalised(direction) == Vector3{}) return false;
  View next = current_;
  next.direction = direction;
  if (!drawn.empty()) {
    next.centre = {(drawn.xmin + drawn.xmax) / 2.0, (drawn.ymin + drawn.ymax) / 2.0};
    const double larger = std::max(drawn.width(), drawn.height());
    next.width = usable_size(drawn.width()) ? drawn.width() : std::max(larger, 1.0);
    next.height = usable_size(drawn.height()) ? drawn.height() : std::max(larger, 1.0);
  }
  change_to(next);
  return true;
}

void ViewState::refit(int window_width_px, int window_height_px) {
  window_width_px_ = std::max(1, window_width_px);
  window_height_px_ = std::max(1, window_height_px);
}

}  // namespace tessary::drawing
