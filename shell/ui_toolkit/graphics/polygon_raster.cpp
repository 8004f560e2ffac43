#include "shell/ui_toolkit/graphics/polygon_raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessary::gfx {
namespace {

// The crossing of an edge with the row centre y is
// x = (top_x * dy + (y - top_y) * dx) / dy: products of integers and halves,
// exact in a double for screen-sized coordinates, and one rounded division,
// so a crossing that falls exactly on a pixel centre is found exactly there.
struct Edge {
  double top_y = 0;     // smaller y
  double bottom_y = 0;  // larger y
  double top_x = 0;
  double dx = 0;
  double dy = 0;     // > 0
  int winding = 0;   // +1 downwards, -1 upwards
};

struct Crossing {
  double x = 0;
  int winding = 0;
};

// Doubles hold every int exactly; results are clamped into int range before
// conversion so huge coordinates cannot overflow.
int clamp_to_int(double value, int low, int high) {
  if (!(value > low)) return low;
  if (!(value < high)) return high;
  return static_cast<int>(value);
}

// First pixel whose centre is at or after `edge`.
int first_pixel_at(double edge, int low, int high) {
  return clamp_to_int(std::ceil(edge - 0.5), low, high);
}

constexpr std::size_t kInlineCorners = 16;

}  // namespace

bool rasterize_polygon(std::span<const Point> corners, const Rect& clip, SpanSink& sink) {
  if (corners.size() < 3 || clip.empty()) return false;

  Edge inline_edges[kInlineCorners];
  Crossing inline_crossings[kInlineCorners];
  std::vector<Edge> heap_edges;
  std::vector<Crossing> heap_crossings;
  Edge* edges = inline_edges;
  Crossing* crossings = inline_crossings;
  if (corners.size() > kInlineCorners) {
    heap_edges.resize(corners.size());
    heap_crossings.resize(corners.size());
    edges = heap_edges.data();
    crossings = heap_crossings.data();
  }

  std::size_t edge_count = 0;
  double min_y = corners[0].y;
  double max_y = corners[0].y;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point& p = corners[i];
    const Point& q = corners[(i + 1) % corners.size()];
    min_y = std::min<double>(min_y, p.y);
    max_y = std::max<double>(max_y, p.y);
    if (p.y == q.y) continue;  // horizontal edges cross no pixel centre row
    Edge& edge = edges[edge_count++];
    const bool downwards = q.y > p.y;
    const Point& top = downwards ? p : q;
    const Point& bottom = downwards ? q : p;
    edge.top_y = top.y;
    edge.bottom_y = bottom.y;
    edge.top_x = top.x;
    edge.dx = static_cast<double>(bottom.x) - top.x;
    edge.dy = static_cast<double>(bottom.y) - top.y;
    edge.winding = downwards ? 1 : -1;
  }
  if (edge_count < 2) return false;

  const int first_row = first_pixel_at(min_y, clip.top, clip.bottom);
  const int end_row = first_pixel_at(max_y, clip.top, clip.bottom);
  bool filled = false;
  for (int y = first_row; y < end_row; ++y) {
    const double centre_y = y + 0.5;
    std::size_t crossing_count = 0;
    for (std::size_t e = 0; e < edge_count; ++e) {
      const Edge& edge = edges[e];
      if (centre_y < edge.top_y || centre_y >= edge.bottom_y) continue;
      Crossing crossing{(edge.top_x * edge.dy + (centre_y - edge.top_y) * edge.dx) / edge.dy,
                        edge.winding};
      // Insertion keeps the few crossings of a row sorted by x.
      std::size_t at = crossing_count++;
      while (at > 0 && crossings[at - 1].x > crossing.x) {
        crossings[at] = crossings[at - 1];
        --at;
      }
      crossings[at] = crossing;
    }
    int winding = 0;
    double span_start = 0;
    for (std::size_t c = 0; c < crossing_count; ++c) {
      const int before = winding;
      winding += crossings[c].winding;
      if (before == 0 && winding != 0) {
        span_start = crossings[c].x;
      } else if (before != 0 && winding == 0) {
        const int x_begin = first_pixel_at(span_start, clip.left, clip.right);
        const int x_end = first_pixel_at(crossings[c].x, clip.left, clip.right);
        if (x_begin < x_end) {
          sink.fill_span(y, x_begin, x_end);
          filled = true;
        }
      }
    }
  }
  return filled;
}

}  // namespace tessary::gfx
