#include "view/display_module/drawing/polyline_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "view/display_module/drawing/object_system.h"

namespace tessary::drawing {
namespace {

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

// A bulge's arc as one curve of the device (counter-clockwise, as devices
// take arcs); false when the device does not take it.
bool curve_of(RenderPen& pen, const BulgeArc& arc, const Affine3& m, const EntityStyle& s) {
  if (arc.sweep > 0.0) return pen.device_arc(arc.centre, arc.radius, arc.start, arc.sweep, m, s);
  return pen.device_arc(arc.centre, arc.radius, arc.start + arc.sweep, -arc.sweep, m, s);
}

// A thin polyline on a device that draws curves: each arc one curve, the
// straight runs between them paths. False, with nothing drawn, when the
// polyline has no arc or the device does not take its first one as a curve.
template <typename PointOf>
bool draw_curved_polyline(RenderPen& pen, const std::vector<const dwg::Vertex*>& vertices, std::size_t segments,
                          PointOf point_of, const EntityStyle& s, const Affine3& m) {
  std::size_t first = 0;
  std::optional<BulgeArc> arc;
  for (; first < segments && !arc; ++first) arc = bulge_arc(point_of(first), point_of(first + 1), vertices[first]->bulge);
  if (!arc || !curve_of(pen, *arc, m, s)) return false;
  --first;
  std::vector<Vector3> straight;
  auto draw_straight = [&] {
    if (straight.size() > 1) pen.path(straight, false, m, s);
    straight.clear();
  };
  for (std::size_t i = 0; i < segments; ++i) {
    const Vector3 from = point_of(i);
    const Vector3 to = point_of(i + 1);
    const std::optional<BulgeArc> bulge = i == first ? arc : bulge_arc(from, to, vertices[i]->bulge);
    if (!bulge) {
      if (straight.empty()) straight.push_back(from);
      straight.push_back(to);
      continue;
    }
    draw_straight();
    if (i == first || curve_of(pen, *bulge, m, s)) continue;
    // One the device would not take (beyond its reach): divided.
    std::vector<Vector3> divided;
    pen.arc_points(bulge->centre, bulge->radius, bulge->start, bulge->sweep, m, divided);
    divided.back() = to;
    pen.path(divided, false, m, s);
  }
  draw_straight();
  return true;
}

void draw_flat_polyline(RenderPen& pen, std::span<const dwg::Vertex> all_vertices, const dwg::Polyline& polyline,
                        const dwg::Entity& e, const EntityStyle& s, const Affine3& m, bool filled) {
  // Spline-fit polylines keep their frame points too; only the fitted
  // vertices make the curve.
  std::vector<const dwg::Vertex*>& vertices = pen.scratch_vertices();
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

  if (!wide && e.thickness == 0.0 && s.pattern == nullptr &&
      draw_curved_polyline(pen, vertices, segments, point_of, s, m)) {
    return;
  }
  if (!wide) {
    // One path through all the vertices, arcs divided.
    std::vector<Vector3>& points = pen.scratch_points();
    points.clear();
    points.push_back(point_of(0));
    for (std::size_t i = 0; i < segments; ++i) {
      const Vector3 from = point_of(i);
      const Vector3 to = point_of(i + 1);
      if (const std::optional<BulgeArc> arc = bulge_arc(from, to, vertices[i]->bulge)) {
        points.pop_back();  // the arc starts there itself
        pen.arc_points(arc->centre, arc->radius, arc->start, arc->sweep, m, points);
        points.back() = to;
      } else {
        points.push_back(to);
      }
    }
    if (closed && points.size() > 1) points.pop_back();  // back at the start
    pen.extruded_path(points, closed && count > 2, {0, 0, e.thickness}, m, s);
    return;
  }

  // Wide segments: each piece a four-sided area, filled or outlined.
  // Straight pieces meeting at a vertex with the same width there are
  // mitred, so that the corner is closed.
  pen.set_colour(s.colour);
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
      pen.arc_points(arc->centre, arc->radius, arc->start, arc->sweep, m, rim);
      const std::size_t steps = rim.size() - 1;
      for (std::size_t k = 0; k < steps; ++k) {
        const double a0 = arc->start + arc->sweep * static_cast<double>(k) / static_cast<double>(steps);
        const double a1 = arc->start + arc->sweep * static_cast<double>(k + 1) / static_cast<double>(steps);
        const double w0 = (start_width + (end_width - start_width) * static_cast<double>(k) / static_cast<double>(steps)) / 2.0;
        const double w1 = (start_width + (end_width - start_width) * static_cast<double>(k + 1) / static_cast<double>(steps)) / 2.0;
        auto at = [&](double angle, double radius) {
          return Vector3{arc->centre.x + radius * std::cos(angle), arc->centre.y + radius * std::sin(angle), from.z};
        };
        pen.quadrilateral({at(a0, arc->radius - w0), at(a1, arc->radius - w1), at(a1, arc->radius + w1),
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
    pen.quadrilateral({from + start_offset, to + end_offset, to - end_offset, from - start_offset}, m, filled);
  }
}

void draw_mesh(RenderPen& pen, std::span<const dwg::Vertex> all_vertices, const dwg::Polyline& polyline,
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
    pen.path(line, closed_n, m, s);
  }
  for (std::size_t column = 0; column < columns; ++column) {
    line.clear();
    for (std::size_t row = 0; row < rows; ++row) line.push_back(grid[row * columns + column]);
    pen.path(line, closed_m, m, s);
  }
}

void draw_polyface(RenderPen& pen, std::span<const dwg::Vertex> vertices, const EntityStyle& s,
                   const Affine3& m) {
  std::vector<Vector3> positions;
  for (const dwg::Vertex& v : vertices) {
    const bool face = (v.flags & dwg::vertex_flag_face) != 0 && (v.flags & dwg::vertex_flag_mesh) == 0;
    if (!face) positions.push_back(to_vector(v.point));
  }
  pen.set_colour(s.colour);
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
      pen.segment(positions[a], positions[b], m);
    }
  }
}

}  // namespace

void draw_polyline(RenderPen& pen, const dwg::EntityList& list, const dwg::Entity& e, const EntityStyle& s,
                   const Affine3& world, bool filled) {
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
    draw_polyface(pen, vertices, s, world);
  } else if ((polyline.flags & dwg::polyline_flag_mesh) != 0) {
    draw_mesh(pen, vertices, polyline, s, world);
  } else if ((polyline.flags & dwg::polyline_flag_3d) != 0) {
    // World coordinates; the spline frame is not part of the curve.
    const bool fitted = std::any_of(vertices.begin(), vertices.end(),
                                    [](const dwg::Vertex& v) { return (v.flags & dwg::vertex_flag_frame) == 0; });
    std::vector<Vector3> points;
    for (const dwg::Vertex& v : vertices) {
      if (fitted && (v.flags & dwg::vertex_flag_frame) != 0) continue;
      points.push_back(to_vector(v.point));
    }
    pen.path(points, (polyline.flags & dwg::polyline_flag_closed) != 0, world, s);
  } else {
    draw_flat_polyline(pen, vertices, polyline, e, s, with_object_system(world, list, e), filled);
  }
}

}  // namespace tessary::drawing
