// Throughput of the screen primitives the drawing renderer leans on: a large
// drawing pushes hundreds of thousands of lines and filled quads through them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "shell/ui_toolkit/graphics/image_rows.h"
#include "shell/ui_toolkit/graphics/scaled_copy.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace {

using tessary::gfx::Point;
using tessary::gfx::Rect;
using tessary::gfx::ScreenSurface;

// End points spread over `spread` times the screen, so some lines need
// clipping and some fall outside entirely, as when a drawing is zoomed in.
std::vector<Point> random_points(std::size_t count, int spread, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(-320 * (spread - 1), 640 * spread - 320 * (spread - 1));
  std::uniform_int_distribution<int> y(-240 * (spread - 1), 480 * spread - 240 * (spread - 1));
  std::vector<Point> points(count);
  for (Point& p : points) p = Point{x(random), y(random)};
  return points;
}

void BM_Lines(benchmark::State& state) {
  ScreenSurface surface;
  surface.set_clip(Rect{8, 30, 632, 472});
  const auto points = random_points(1 << 16, static_cast<int>(state.range(0)), 1);
  std::size_t i = 0;
  for (auto _ : state) {
    surface.set_pen_colour(static_cast<int>(i & 15));
    surface.line(points[i & 0xFFFF], points[(i + 1) & 0xFFFF]);
    i += 2;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lines)->Arg(1)->Arg(4);

// Baseline for BM_Lines: the whole line walked with a clip test per pixel,
// as a kit without clipping ahead would draw it.
void BM_LinesPixelByPixel(benchmark::State& state) {
  ScreenSurface surface;
  surface.set_clip(Rect{8, 30, 632, 472});
  const auto points = random_points(1 << 16, static_cast<int>(state.range(0)), 1);
  std::size_t i = 0;
  for (auto _ : state) {
    surface.set_pen_colour(static_cast<int>(i & 15));
    Point p = points[i & 0xFFFF];
    const Point to = points[(i + 1) & 0xFFFF];
    const int dx = std::abs(to.x - p.x);
    const int dy = -std::abs(to.y - p.y);
    const int sx = p.x < to.x ? 1 : -1;
    const int sy = p.y < to.y ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      surface.set_pixel(p.x, p.y);
      if (p == to) break;
      const int doubled = 2 * error;
      if (doubled >= dy) {
        error += dy;
        p.x += sx;
      }
      if (doubled <= dx) {
        error += dx;
        p.y += sy;
      }
    }
    i += 2;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinesPixelByPixel)->Arg(1)->Arg(4);

// Short lines, the common case of a drawing seen whole: most entities are
// a few pixels long.
void BM_ShortLines(benchmark::State& state) {
  ScreenSurface surface;
  const auto points = random_points(1 << 16, 1, 2);
  std::size_t i = 0;
  for (auto _ : state) {
    const Point from = points[i & 0xFFFF];
    surface.line(from, Point{from.x + static_cast<int>(i % 13), from.y + static_cast<int>(i % 7)});
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShortLines);

// Filled quads of about `range` pixels across (solids, wide polylines).
void BM_Quads(benchmark::State& state) {
  ScreenSurface surface;
  const int size = static_cast<int>(state.range(0));
  const auto points = random_points(1 << 16, 1, 3);
  std::size_t i = 0;
  for (auto _ : state) {
    const Point p = points[i & 0xFFFF];
    const Point corners[4] = {p, {p.x + size, p.y + size / 3}, {p.x + size / 2, p.y + size},
                              {p.x - size / 4, p.y + size / 2}};
    surface.set_pen_colour(static_cast<int>(i & 15));
    surface.fill_polygon(corners);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Quads)->Arg(4)->Arg(40)->Arg(200);

void BM_WalletScaledCopy(benchmark::State& state) {
  ScreenSurface surface;
  for (auto _ : state) {
    tessary::gfx::scaled_copy(surface, Rect{165, 60, 635, 420}, surface, Rect{1, 30, 162, 151});
  }
}
BENCHMARK(BM_WalletScaledCopy);

void BM_PlanarRowRead(benchmark::State& state) {
  ScreenSurface surface;
  std::vector<std::uint8_t> row(tessary::gfx::kPlanarRow.bytes_per_row(640));
  int y = 0;
  for (auto _ : state) {
    tessary::gfx::read_row(surface, Point{0, y}, 640, tessary::gfx::kPlanarRow, row);
    y = (y + 1) % 480;
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlanarRowRead);

}  // namespace

BENCHMARK_MAIN();
