// The geometry of each entity type: what segments and filled areas it gives.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "view/display_module/drawing/render_pass.h"
#include "view/display_module/drawing/text_layout.h"

namespace tessary::drawing {
namespace {

constexpr int kMostStepsPerCircle = 4096;
constexpr int kStepsPerCircleWithoutDevice = 64;

bool finite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Whether a view-plane point may be given to a device: a number, and
// within the drawn reach (NaN fails both comparisons).
bool drawable(Vector2 p) {
  return std::abs(p.x) <= farthest_drawn_coordinate && std::abs(p.y) <= farthest_drawn_coordinate;
}

// A polyline segment with a bulge as an arc: centre, radius, start angle
// and signed sweep.
struct BulgeArc {
  Vector3 centre;
  double radius = 0.0;
  double start = 0.0;
  double sweep = 0.0;
};

std::optional<BulgeArc> bulge_arc(Vector3 from, Vector3 to, double bulge) {
  if (!std::isfinite(bulge) || std::abs(bulge) < 1e-12) return std::nullopt;
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double chord = std::hypot(dx, dy);
  if (!(chord > 0.0)) return std::nullopt;
  BulgeArc arc;
  arc.sweep = 4.0 * std::atan(bulge);
  // With b = |bulge| = tan(sweep / 4): sin(sweep / 2) = 2b / (1 + b^2) and
  // cos(sweep / 2) = (1 - b^2) / (1 + b^2).
  const double b = std::abs(bulge);
  arc.radius = chord * (1.0 + b * b) / (4.0 * b);
  // The centre is left of the chord for a counter-clockwise arc; past a
  // half circle (b > 1) the offset turns negative and moves it across.
  const double offset = chord * (1.0 - b * b) / (4.0 * b);
  double nx = -dy / chord;
  double ny = dx / chord;
  if (arc.sweep < 0) {
    nx = -nx;
    ny = -ny;
  }
  arc.centre = {(from.x + to.x) / 2.0 + nx * offset, (from.y + to.y) / 2.0 + ny * offset, from.z};
  arc.start = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
  return arc;
}

}  // namespace

double RenderPass::stretch_of(const Affine3& to_view) const {
  if (std::memcmp(&stretch_matrix_, &to_view, sizeof(Affine3)) != 0) {
    stretch_matrix_ = to_view;
    stretch_ = to_view.largest_stretch();
  }
  return stretch_;
}

void RenderPass::set_colour(int colour) {
  if (colour == current_colour_) return;
  current_colour_ = colour;
  device_->select_colour(colour);
}

bool RenderPass::spend_output(std::size_t count) {
  if (result_.outputs + count > limits_.output_budget) {
    result_.budget_exhausted = true;
    return false;
  }
  result_.outputs += count;
  return true;
}

void RenderPass::segment(Vector3 from, Vector3 to, const Affine3& to_view) {
  if (!spend_output(1)) return;
  const Vector2 a = to_view.apply_xy(from);
  const Vector2 b = to_view.apply_xy(to);
  if (drawable(a) && drawable(b)) device_->line(a, b);
}

void RenderPass::path(std::span<const Vector3> points, bool closed, const Affine3& to_view,
                      const EntityStyle& style) {
  if (points.empty()) return;
  set_colour(style.colour);
  if (points.size() == 1) {
    segment(points[0], points[0], to_view);
    return;
  }
  if (style.pattern != nullptr) {
    // A path needing more dashes than the budget has left is drawn
    // continuous.
    const std::size_t left = limits_.output_budget - std::min(limits_.output_budget, result_.outputs);
    style.pattern->apply(points, closed, [&](Vector3 a, Vector3 b) { segment(a, b, to_view); },
                         std::min(most_dashes_per_path, left));
    return;
  }
  if (!spend_output(points.size())) return;
  // Each point is mapped once, then the segments joined. Points closer
  // than half a device step to the last one drawn to are passed over (the
  // device could not show them apart), all but the path's end. A point that
  // cannot be drawn breaks the path: the segments touching it are left out.
  RenderDevice& device = *device_;
  const double near = 0.5 * step_;
  const Vector2 first = to_view.apply_xy(points[0]);
  Vector2 previous = first;
  bool joined = drawable(first);  // `previous` can start a segment
  bool drawn = false;
  const std::size_t last = points.size() - 1;
  for (std::size_t i = 1; i <= last; ++i) {
    const Vector2 next = to_view.apply_xy(points[i]);
    if (!drawable(next)) {
      joined = false;
      continue;
    }
    if (joined && i != last && std::abs(next.x - previous.x) < near && std::abs(next.y - previous.y) < near) continue;
    if (joined) {
      device.line(previous, next);
      drawn = true;
    }
    previous = next;
    joined = true;
  }
  if (closed && points.size() > 2) {
    if (joined && drawable(first)) device.line(previous, first);
  } else if (!drawn && drawable(first)) {
    device.line(first, first);
  }
}

void RenderPass::extruded_path(std::span<const Vector3> points, bool closed, Vector3 offset,
                               const Affine3& to_view, const EntityStyle& style) {
  path(points, closed, to_view, style);
  if (!(offset.x != 0.0 || offset.y != 0.0 || offset.z != 0.0) || !finite(offset)) return;
  std::vector<Vector3> top(points.begin(), points.end());
  for (Vector3& p : top) p = p + offset;
  path(top, closed, to_view, style);
  for (const Vector3& p : points) segment(p, p + offset, to_view);
}

void RenderPass::quadrilateral(const std::array<Vector3, 4>& corners, const Affine3& to_view,
                               bool filled) {
  if (!filled) {
    for (std::size_t i = 0; i < 4; ++i) segment(corners[i], corners[(i + 1) % 4], to_view);
    return;
  }
  if (!spend_output(1)) return;
  std::array<Vector2, 4> projected;
  for (std::size_t i = 0; i < 4; ++i) {
    projected[i] = to_view.apply_xy(corners[i]);
    if (!drawable(projected[i])) return;
  }
  device_->fill_quadrilateral(projected);
}

int RenderPass::arc_steps(double radius, double sweep, const Affine3& to_view) const {
  const double turns = std::min(1.0, std::abs(sweep) / (2 * kPi));
  const double step = step_;
  int per_circle = kStepsPerCircleWithoutDevice;
  if (step > 0.0) {
    const double stretch = std::max(stretch_of(to_view), 1e-300);
    const double tolerance = 0.5 * step / stretch;  // half a device step, in our units
    if (radius <= tolerance) {
      per_circle = 4;
    } else {
      // Steps short enough that the chords stay within the tolerance of the
      // curve; a circle of a few pixels needs only a few.
      // The chord of angle a strays r (1 - cos(a / 2)) from the arc, about
      // r a^2 / 8, so a = sqrt(8 tolerance / r) (a little short of the exact
      // angle, which errs on the fine side).
      const double angle = std::sqrt(8.0 * tolerance / radius);
      per_circle = angle > 0.0 ? static_cast<int>(std::min<double>(kMostStepsPerCircle, std::ceil(2 * kPi / angle)))
                               : kMostStepsPerCircle;
      per_circle = std::max(per_circle, radius < 4 * tolerance ? 4 : 8);
    }
  }
  return std::max(1, static_cast<int>(std::ceil(per_circle * turns)));
}

void RenderPass::arc_points(Vector3 centre, double radius, double start, double sweep,
                            const Affine3& to_view, std::vector<Vector3>& points) const {
  const int steps = arc_steps(radius, sweep, to_view);
  // Step round by turning the radius vector: one sine and cosine per arc,
  // and for whole circles one per number of steps in the draw.
  double step_cos;
  double step_sin;
  const bool whole = std::abs(sweep) == 2 * kPi;
  if (whole && sweep > 0.0 && steps <= kMostStepsPerCircle) {
    if (turn_steps_.size() <= static_cast<std::size_t>(steps)) turn_steps_.resize(static_cast<std::size_t>(steps) + 1);
    auto& turn = turn_steps_[static_cast<std::size_t>(steps)];
    if (!turn.known) turn = {std::cos(sweep / steps), std::sin(sweep / steps), true};
    step_cos = turn.cosine;
    step_sin = turn.sine;
  } else {
    step_cos = std::cos(sweep / steps);
    step_sin = std::sin(sweep / steps);
  }
  double x = start == 0.0 ? radius : radius * std::cos(start);
  double y = start == 0.0 ? 0.0 : radius * std::sin(start);
  const std::size_t first = points.size();
  for (int i = 0; i < steps; ++i) {
    points.push_back({centre.x + x, centre.y + y, centre.z});
    const double next_x = x * step_cos - y * step_sin;
    y = x * step_sin + y * step_cos;
    x = next_x;
  }
  // The end lands exactly where it should, without the steps' rounding.
  if (whole) {
    const Vector3 start_point = points[first];
    points.push_back(start_point);
  } else {
    points.push_back({centre.x + radius * std::cos(start + sweep), centre.y + radius * std::sin(start + sweep),
                      centre.z});
  }
}

bool RenderPass::device_arc(Vector3 centre, double radius, double start, double sweep,
                            const Affine3& to_view, const EntityStyle& style) {
  if (style.pattern != nullptr || step_ <= 0.0) return false;
  if (result_.outputs >= limits_.output_budget) return false;  // the divided arc meets the end
  // Only an arc seen square-on stays circular: the map of its plane's x and
  // y axes must be a turn and a uniform scale (a mirror reverses it).
  const Vector2 c = to_view.apply_xy(centre);
  const Vector2 ex = to_view.apply_xy(centre + Vector3{radius, 0, 0}) - c;
  const Vector2 ey = to_view.apply_xy(centre + Vector3{0, radius, 0}) - c;
  const double rx = length(ex);
  const double ry = length(ey);
  constexpr double kSquare = 1e-9;
  if (!(rx > 0.0) || !std::isfinite(rx) || std::abs(rx - ry) > kSquare * rx ||
      std::abs(ex.x * ey.x + ex.y * ey.y) > kSquare * rx * ry) {
    return false;
  }
  if (!drawable(c + Vector2{rx, rx}) || !drawable(c - Vector2{rx, rx})) return false;
  const Vector2 first = to_view.apply_xy(centre + Vector3{radius * std::cos(start), radius * std::sin(start), 0}) - c;
  const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0.0;
  double view_start = std::atan2(first.y, first.x);
  if (mirrored) view_start -= sweep;
  set_colour(style.colour);
  if (!device_->arc(ViewArc{c, rx, view_start, sweep})) return false;
  spend_output(1);
  return true;
}

bool RenderPass::outside_view(Vector3 centre, double radius, const Affine3& to_view) const {
  if (step_ <= 0.0) return false;  // collecting bounds
  const Vector3 c = to_view.apply(centre);
  const double reach = radius * stretch_of(to_view);
  return c.x + reach < extent_.xmin || c.x - reach > extent_.xmin + extent_.width ||
         c.y + reach < extent_.ymin || c.y - reach > extent_.ymin + extent_.height;
}

void RenderPass::draw_line(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                           const Affine3& m) {
  if (e.index >= list.lines.size()) return;
  const dwg::Line& line = list.lines[e.index];
  const Vector3 points[2] = {to_vector(line.start), to_vector(line.end)};
  if (e.thickness == 0.0) {
    path(points, false, m, s);
    return;
  }
  // Line ends are in world coordinates; the thickness runs along the extrusion.
  const Vector3 offset = normalised(to_vector(list.extrusion_of(e))) * e.thickness;
  extruded_path(points, false, offset, m, s);
}

void RenderPass::draw_point(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                            const Affine3& m) {
  if (e.index >= list.points.size()) return;
  const Vector3 p = to_vector(list.points[e.index].position);
  set_colour(s.colour);
  const Vector3 offset = normalised(to_vector(list.extrusion_of(e))) * e.thickness;
  if (e.thickness != 0.0 && finite(offset)) segment(p, p + offset, m);
  const int mode = drawing_.header.point_mode;
  double size = drawing_.header.point_size;
  const double stretch = std::max(stretch_of(m), 1e-300);
  if (!std::isfinite(size) || size == 0.0) {
    size = 0.05 * extent_.height / stretch;
  } else if (size < 0.0) {
    size = -size / 100.0 * extent_.height / stretch;
  }
  const double h = size / 2.0;
  switch (mode & 0x07) {
    case 0: segment(p, p, m); break;
    case 1: break;
    case 2:
      segment(p - Vector3{h, 0, 0}, p + Vector3{h, 0, 0}, m);
      segment(p - Vector3{0, h, 0}, p + Vector3{0, h, 0}, m);
      break;
    case 3:
      segment(p - Vector3{h, h, 0}, p + Vector3{h, h, 0}, m);
      segment(p + Vector3{-h, h, 0}, p + Vector3{h, -h, 0}, m);
      break;
    default: segment(p, p + Vector3{0, h, 0}, m); break;
  }
  if ((mode & 0x20) != 0) {
    std::vector<Vector3> circle;
    arc_points(p, h, 0.0, 2 * kPi, m, circle);
    path(circle, false, m, EntityStyle{s.colour, s.layer, s.linetype, nullptr});
  }
  if ((mode & 0x40) != 0) {
    const std::array<Vector3, 4> square = {p + Vector3{-h, -h, 0}, p + Vector3{h, -h, 0},
                                           p + Vector3{h, h, 0}, p + Vector3{-h, h, 0}};
    quadrilateral(square, m, false);
  }
}

void RenderPass::draw_circle(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                             const Affine3& world) {
  if (e.index >= list.circles.size()) return;
  const dwg::Circle& circle = list.circles[e.index];
  if (!std::isfinite(circle.radius)) return;
  const Affine3 m = with_object_system(world, list, e);
  const Vector3 centre{circle.center.x, circle.center.y, e.elevation};
  const double radius = std::abs(circle.radius);
  if (e.thickness == 0.0 && outside_view(centre, radius, m)) return;
  // A circle within half a device step is a dot.
  const double step = step_;
  if (e.thickness == 0.0 && step > 0.0 && radius * stretch_of(m) < 0.5 * step) {
    set_colour(s.colour);
    segment(centre, centre, m);
    return;
  }
  if (e.thickness == 0.0 && device_arc(centre, radius, 0.0, 2 * kPi, m, s)) return;
  std::vector<Vector3>& points = scratch_points_;
  points.clear();
  arc_points(centre, radius, 0.0, 2 * kPi, m, points);
  points.pop_back();  // closed: the last point is the first
  extruded_path(points, true, {0, 0, e.thickness}, m, s);
}

void RenderPass::draw_arc(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                          const Affine3& world) {
  if (e.index >= list.arcs.size()) return;
  const dwg::Arc& arc = list.arcs[e.index];
  if (!std::isfinite(arc.radius) || !std::isfinite(arc.start_angle) || !std::isfinite(arc.end_angle)) return;
  const Affine3 m = with_object_system(world, list, e);
  const Vector3 centre{arc.center.x, arc.center.y, e.elevation};
  const double radius = std::abs(arc.radius);
  if (e.thickness == 0.0 && outside_view(centre, radius, m)) return;
  double sweep = std::fmod(arc.end_angle - arc.start_angle, 2 * kPi);
  if (sweep <= 0.0) sweep += 2 * kPi;
  if (e.thickness == 0.0 && device_arc(centre, radius, arc.start_angle, sweep, m, s)) return;
  std::vector<Vector3>& points = scratch_points_;
  points.clear();
  arc_points(centre, radius, arc.start_angle, sweep, m, points);
  extruded_path(points, false, {0, 0, e.thickness}, m, s);
}

void RenderPass::draw_quad(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                           const Affine3& world) {
  if (e.index >= list.quads.size()) return;
  const dwg::Quad& quad = list.quads[e.index];
  const Affine3 m = with_object_system(world, list, e);
  // The outline runs through corners 1, 2, 4, 3.
  std::array<Vector3, 4> corners;
  const int order[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    const dwg::Point2& c = quad.corners[static_cast<std::size_t>(order[i])];
    corners[static_cast<std::size_t>(i)] = {c.x, c.y, e.elevation};
  }
  set_colour(s.colour);
  quadrilateral(corners, m, settings_.fill_solids);
  if (e.thickness != 0.0 && std::isfinite(e.thickness)) {
    std::array<Vector3, 4> top = corners;
    for (Vector3& c : top) c.z += e.thickness;
    quadrilateral(top, m, settings_.fill_solids);
    for (const Vector3& c : corners) segment(c, c + Vector3{0, 0, e.thickness}, m);
  }
}

void RenderPass::draw_face(const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                           const Affine3& m) {
  if (e.index >= list.faces.size()) return;
  const dwg::Face3d& face = list.faces[e.index];
  set_colour(s.colour);
  for (std::size_t i = 0; i < 4; ++i) {
    if ((face.invisible_edges & (1u << i)) != 0) continue;
    const Vector3 a = to_vector(face.corners[i]);
    const Vector3 b = to_vector(face.corners[(i + 1) % 4]);
    if (a == b && i != 0) continue;  // the closing edge of a triangle
    segment(a, b, m);
  }
}

void RenderPass::draw_polyline(const dwg::EntityList& list, const dwg::Entity& e,
                               const EntityStyle& s, const Affine3& world) {
  if (e.index >= list.polylines.size()) return;
  const dwg::Polyline& polyline = list.polylines[e.index];
  if (polyline.first_vertex > list.vertices.size() ||
      polyline.vertex_count > list.vertices.size() - polyline.first_vertex) {
    return;
  }
  const std::span<const dwg::Vertex> vertices(list.vertices.data() + polyline.first_vertex,
                                              polyline.vertex_count);
  if (vertices.empty()) return;
  if ((polyline.flags & dwg::polyline_flag_polyface) != 0) {
    draw_polyface(vertices, s, world);
  } else if ((polyline.flags & dwg::polyline_flag_mesh) != 0) {
    draw_mesh(vertices, polyline, s, world);
  } else if ((polyline.flags & dwg::polyline_flag_3d) != 0) {
    // World coordinates; the spline frame is not part of the curve.
    const bool fitted = std::any_of(vertices.begin(), vertices.end(),
                                    [](const dwg::Vertex& v) { return (v.flags & dwg::vertex_flag_frame) == 0; });
    std::vector<Vector3> points;
    for (const dwg::Vertex& v : vertices) {
      if (fitted && (v.flags & dwg::vertex_flag_frame) != 0) continue;
      points.push_back(to_vector(v.point));
    }
    path(points, (polyline.flags & dwg::polyline_flag_closed) != 0, world, s);
  } else {
    draw_flat_polyline(vertices, polyline, e, s, with_object_system(world, list, e));
  }
}

void RenderPass::draw_flat_polyline(std::span<const dwg::Vertex> all_vertices,
                                    const dwg::Polyline& polyline, const dwg::Entity& e,
                                    const EntityStyle& s, const Affine3& m) {
  // Spline-fit polylines keep their frame points too; only the fitted
  // vertices make the curve.
  std::vector<const dwg::Vertex*>& vertices = scratch_vertices_;
  vertices.clear();
  const bool fitted = std::any_of(all_vertices.begin(), all_vertices.end(),
                                  [](const dwg::Vertex& v) { return (v.flags & dwg::vertex_flag_frame) == 0; });
  for (const dwg::Vertex& v : all_vertices) {
    if (fitted && (v.flags & dwg::vertex_flag_frame) != 0) continue;
    vertices.push_back(&v);
  }
  if (vertices.empty()) return;
  const bool closed = (polyline.flags & dwg::polyline_flag_closed) != 0;
  const std::size_t count = vertices.size();
  const std::size_t segments = closed ? count : count - 1;
  auto point_of = [&](std::size_t i) {
    const dwg::Vertex& v = *vertices[i % count];
    return Vector3{v.point.x, v.point.y, e.elevation};
  };
  auto widths_of = [&](std::size_t i) {
    const dwg::Vertex& v = *vertices[i];
    if (v.start_width == 0.0 && v.end_width == 0.0) {
      return std::make_pair(polyline.start_width, polyline.end_width);
    }
    return std::make_pair(v.start_width, v.end_width);
  };
  bool wide = false;
  for (std::size_t i = 0; i < segments && !wide; ++i) {
    const auto [start_width, end_width] = widths_of(i);
    wide = (start_width != 0.0 || end_width != 0.0) && std::isfinite(start_width) && std::isfinite(end_width);
  }

  if (!wide) {
    // One path through all the vertices, arcs divided.
    std::vector<Vector3>& points = scratch_points_;
    points.clear();
    points.push_back(point_of(0));
    for (std::size_t i = 0; i < segments; ++i) {
      const Vector3 from = point_of(i);
      const Vector3 to = point_of(i + 1);
      if (const std::optional<BulgeArc> arc = bulge_arc(from, to, vertices[i]->bulge)) {
        points.pop_back();  // the arc starts there itself
        arc_points(arc->centre, arc->radius, arc->start, arc->sweep, m, points);
        points.back() = to;
      } else {
        points.push_back(to);
      }
    }
    if (closed && points.size() > 1) points.pop_back();  // back at the start
    extruded_path(points, closed && count > 2, {0, 0, e.thickness}, m, s);
    return;
  }

  // Wide segments: each piece a four-sided area, filled or outlined.
  // Straight pieces meeting at a vertex with the same width there are
  // mitred, so that the corner is closed.
  set_colour(s.colour);
  const bool filled = settings_.fill_solids;
  struct Straight {
    bool straight = false;
    Vector3 normal;  // left of the direction of travel
  };
  std::vector<Straight> straight(segments);
  for (std::size_t i = 0; i < segments; ++i) {
    if (bulge_arc(point_of(i), point_of(i + 1), vertices[i]->bulge)) continue;
    const Vector3 d = point_of(i + 1) - point_of(i);
    const double size = std::hypot(d.x, d.y);
    if (!(size > 0.0)) continue;
    straight[i] = {true, Vector3{-d.y / size, d.x / size, 0.0}};
  }
  // The offset from the vertex to the left corner where pieces a and b meet,
  // for a half width; nullopt where they cannot be joined.
  auto mitre = [&](std::size_t a, std::size_t b, double half_width) -> std::optional<Vector3> {
    if (!straight[a].straight || !straight[b].straight) return std::nullopt;
    const Vector3 sum = straight[a].normal + straight[b].normal;
    const double size = std::hypot(sum.x, sum.y);
    if (size < 1e-9) return std::nullopt;  // the path turns back on itself
    const Vector3 direction = sum * (1.0 / size);
    const double cosine = direction.x * straight[a].normal.x + direction.y * straight[a].normal.y;
    if (cosine < 0.25) return std::nullopt;  // too sharp a corner: square ends
    return direction * (half_width / cosine);
  };
  auto same_width = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); };
  for (std::size_t i = 0; i < segments; ++i) {
    const Vector3 from = point_of(i);
    const Vector3 to = point_of(i + 1);
    auto [start_width, end_width] = widths_of(i);
    if (!std::isfinite(start_width) || !std::isfinite(end_width)) start_width = end_width = 0.0;
    if (const std::optional<BulgeArc> arc = bulge_arc(from, to, vertices[i]->bulge)) {
      std::vector<Vector3> rim;
      arc_points(arc->centre, arc->radius, arc->start, arc->sweep, m, rim);
      const std::size_t steps = rim.size() - 1;
      for (std::size_t k = 0; k < steps; ++k) {
        const double a0 = arc->start + arc->sweep * static_cast<double>(k) / static_cast<double>(steps);
        const double a1 = arc->start + arc->sweep * static_cast<double>(k + 1) / static_cast<double>(steps);
        const double w0 = (start_width + (end_width - start_width) * static_cast<double>(k) / static_cast<double>(steps)) / 2.0;
        const double w1 = (start_width + (end_width - start_width) * static_cast<double>(k + 1) / static_cast<double>(steps)) / 2.0;
        auto at = [&](double angle, double radius) {
          return Vector3{arc->centre.x + radius * std::cos(angle), arc->centre.y + radius * std::sin(angle), from.z};
        };
        quadrilateral({at(a0, arc->radius - w0), at(a1, arc->radius - w1), at(a1, arc->radius + w1),
                       at(a0, arc->radius + w0)},
                      m, filled);
      }
      continue;
    }
    if (!straight[i].straight) continue;
    const Vector3 normal = straight[i].normal;
    Vector3 start_offset = normal * (start_width / 2);
    Vector3 end_offset = normal * (end_width / 2);
    const bool has_previous = i > 0 || closed;
    const bool has_next = i + 1 < segments || closed;
    if (has_previous) {
      const std::size_t previous = i > 0 ? i - 1 : segments - 1;
      if (previous != i && same_width(widths_of(previous).second, start_width)) {
        if (auto joined = mitre(previous, i, start_width / 2)) start_offset = *joined;
      }
    }
    if (has_next) {
      const std::size_t next = i + 1 < segments ? i + 1 : 0;
      if (next != i && same_width(widths_of(next).first, end_width)) {
        if (auto joined = mitre(i, next, end_width / 2)) end_offset = *joined;
      }
    }
    quadrilateral({from + start_offset, to + end_offset, to - end_offset, from - start_offset}, m, filled);
  }
}

void RenderPass::draw_mesh(std::span<const dwg::Vertex> all_vertices, const dwg::Polyline& polyline,
                           const EntityStyle& s, const Affine3& m) {
  std::size_t rows = polyline.m_count;
  std::size_t columns = polyline.n_count;
  std::vector<Vector3> grid;
  // A smoothed mesh keeps its control points too; the surface's own grid is
  // drawn when it is complete.
  std::vector<Vector3> surface;
  for (const dwg::Vertex& v : all_vertices) {
    if ((v.flags & dwg::vertex_flag_frame) == 0) surface.push_back(to_vector(v.point));
  }
  const std::size_t smooth_rows = polyline.m_density;
  const std::size_t smooth_columns = polyline.n_density;
  if (polyline.curve_type != 0 && smooth_rows > 1 && smooth_columns > 1 &&
      surface.size() == smooth_rows * smooth_columns && surface.size() != all_vertices.size()) {
    grid = std::move(surface);
    rows = smooth_rows;
    columns = smooth_columns;
  } else {
    for (const dwg::Vertex& v : all_vertices) grid.push_back(to_vector(v.point));
  }
  if (rows == 0 || columns == 0 || rows * columns > grid.size()) return;
  const bool closed_m = (polyline.flags & dwg::polyline_flag_closed) != 0;
  const bool closed_n = (polyline.flags & dwg::polyline_flag_mesh_closed_n) != 0;
  std::vector<Vector3> line;
  for (std::size_t row = 0; row < rows; ++row) {
    line.assign(grid.begin() + static_cast<std::ptrdiff_t>(row * columns),
                grid.begin() + static_cast<std::ptrdiff_t>((row + 1) * columns));
    path(line, closed_n, m, s);
  }
  for (std::size_t column = 0; column < columns; ++column) {
    line.clear();
    for (std::size_t row = 0; row < rows; ++row) line.push_back(grid[row * columns + column]);
    path(line, closed_m, m, s);
  }
}

void RenderPass::draw_polyface(std::span<const dwg::Vertex> vertices, const EntityStyle& s,
                               const Affine3& m) {
  std::vector<Vector3> positions;
  for (const dwg::Vertex& v : vertices) {
    const bool face = (v.flags & dwg::vertex_flag_face) != 0 && (v.flags & dwg::vertex_flag_mesh) == 0;
    if (!face) positions.push_back(to_vector(v.point));
  }
  set_colour(s.colour);
  for (const dwg::Vertex& v : vertices) {
    const bool face = (v.flags & dwg::vertex_flag_face) != 0 && (v.flags & dwg::vertex_flag_mesh) == 0;
    if (!face) continue;
    std::size_t corners = 0;
    while (corners < 4 && v.face[corners] != 0) ++corners;
    for (std::size_t i = 0; i < corners; ++i) {
      const int from = v.face[i];
      const int to = v.face[(i + 1) % corners];
      if (from < 0) continue;  // invisible edge
      const std::size_t a = static_cast<std::size_t>(std::abs(from)) - 1;
      const std::size_t b = static_cast<std::size_t>(std::abs(to)) - 1;
      if (a >= positions.size() || b >= positions.size()) continue;
      segment(positions[a], positions[b], m);
    }
  }
}

void RenderPass::draw_text(const dwg::TextData& text, double elevation, const dwg::Drawing& drawing,
                           const EntityStyle& s, const Affine3& m) {
  const TextFonts& fonts = fonts_for_style(drawing, text.style);
  // Text less than two device steps high is one line through its middle:
  // its glyphs could not be told apart anyway.
  const double step = step_;
  const bool tiny = step > 0.0 && std::abs(text.height) * stretch_of(m) < 2.0 * step;
  const Strokes strokes = layout_text(text, fonts, tiny ? TextDetail::line_only : TextDetail::glyphs);
  const EntityStyle continuous{s.colour, s.layer, s.linetype, nullptr};
  std::vector<Vector3>& points = scratch_points_;
  for (const auto& stroke : strokes) {
    points.clear();
    for (const Vector2& p : stroke) points.push_back({p.x, p.y, elevation});
    path(points, false, m, continuous);
  }
}

const TextFonts& RenderPass::fonts_for_style(const dwg::Drawing& drawing, std::size_t style_index) {
  const auto key = std::make_pair(&drawing, static_cast<int>(style_index));
  auto found = style_fonts_.find(key);
  if (found != style_fonts_.end()) return found->second;
  const dwg::TextStyle* style = style_index < drawing.styles.size() ? &drawing.styles[style_index] : nullptr;
  const std::string font_name = style != nullptr && !style->font_file.empty() ? style->font_file : "txt";
  TextFonts fonts;
  fonts.font = fonts_.text_font(font_name, settings_.use_true_fonts, settings_.font_path);
  if (settings_.use_true_fonts && style != nullptr && !style->big_font_file.empty()) {
    if (const ShxFont* big = fonts_.shx(settings_.font_path, style->big_font_file)) fonts.big_font = &big->font;
  }
  fonts.fallback = fonts_.hershey("txt");
  return style_fonts_.emplace(key, fonts).first->second;
}

void RenderPass::draw_shape(const dwg::EntityList& list, const dwg::Entity& e,
                            const dwg::Drawing& drawing, const EntityStyle& s, const Affine3& m) {
  if (e.index >= list.shapes.size()) return;
  const dwg::Shape& shape = list.shapes[e.index];
  const double size = std::isfinite(shape.size) && shape.size != 0.0 ? shape.size : 1.0;
  const double rotation = std::isfinite(shape.rotation) ? shape.rotation : 0.0;
  const double width = std::isfinite(shape.width_factor) && shape.width_factor != 0.0 ? shape.width_factor : 1.0;
  const double oblique = std::isfinite(shape.oblique_angle) ? std::tan(shape.oblique_angle) : 0.0;
  const double c = std::cos(rotation);
  const double sn = std::sin(rotation);
  auto place = [&](Vector2 p) {
    const double x = (p.x + p.y * oblique) * size * width;
    const double y = p.y * size;
    return Vector3{shape.insertion.x + x * c - y * sn, shape.insertion.y + x * sn + y * c, e.elevation};
  };
  const Glyph* glyph = nullptr;
  if (shape.style < drawing.styles.size()) {
    const dwg::TextStyle& file = drawing.styles[shape.style];
    if (const ShxFont* font = fonts_.shx(settings_.font_path, file.font_file)) glyph = font->font.glyph(shape.number);
  }
  const EntityStyle continuous{s.colour, s.layer, s.linetype, nullptr};
  std::vector<Vector3> points;
  if (glyph == nullptr) {
    // Without its shape file, a small marker where the shape stands.
    const std::array<Vector2, 5> marker = {{{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0, 0}}};
    for (const Vector2& p : marker) points.push_back(place(p));
    path(points, false, m, continuous);
    return;
  }
  for (const auto& stroke : glyph->strokes) {
    points.clear();
    for (const Vector2& p : stroke) points.push_back(place(p));
    path(points, false, m, continuous);
  }
}

void RenderPass::draw_viewport_frame(const dwg::Viewport& viewport, const EntityStyle& s,
                                     const Affine3& m) {
  const Vector3 c = to_vector(viewport.center);
  const double w = viewport.width / 2.0;
  const double h = viewport.height / 2.0;
  const Vector3 corners[4] = {c + Vector3{-w, -h, 0}, c + Vector3{w, -h, 0}, c + Vector3{w, h, 0},
                              c + Vector3{-w, h, 0}};
  path(corners, true, m, EntityStyle{s.colour, s.layer, s.linetype, nullptr});
}

}  // namespace tessary::drawing
