// Drawing a large drawing: the extents view of a generated 500,000-entity
// drawing into 640 x 480 and 1920 x 1080, beside reading the same drawing
// from its DWG bytes: the guard on the renderer's one walk, reported as the
// ratio of the draw to the read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"
#include "view/display_module/drawing/font_library.h"

namespace {

namespace dwg = tessary::dwg;
using namespace tessary::drawing;

constexpr std::size_t kEntities = 500'000;

void add(dwg::EntityList& list, dwg::EntityType type, std::size_t index, std::int16_t layer,
         std::int16_t colour) {
  dwg::Entity e;
  e.type = type;
  e.index = static_cast<std::uint32_t>(index);
  e.layer = layer;
  e.colour = colour;
  list.entities.push_back(e);
}

// A site of 1 km square: lines (60 %), circles (15 %), arcs (10 %),
// polylines of four vertices (10 %) and short texts (5 %) on eight layers.
const dwg::Drawing& large_drawing() {
  static const dwg::Drawing drawing = [] {
    dwg::Drawing d;
    for (int i = 0; i < 8; ++i) {
      dwg::Layer layer;
      layer.name = i == 0 ? "0" : "LAYER" + std::to_string(i);
      layer.colour = static_cast<std::int16_t>(i + 1);
      d.layers.push_back(layer);
    }
    dwg::Linetype continuous;
    continuous.name = "CONTINUOUS";
    d.linetypes.push_back(continuous);
    dwg::TextStyle standard;
    standard.name = "STANDARD";
    standard.font_file = "txt";
    d.styles.push_back(standard);
    std::mt19937 random(42);
    std::uniform_real_distribution<double> position(0.0, 1000.0);
    std::uniform_real_distribution<double> small(0.1, 5.0);
    std::uniform_real_distribution<double> angle(0.0, 6.28);
    dwg::EntityList& list = d.entities;
    for (std::size_t i = 0; i < kEntities; ++i) {
      const auto layer = static_cast<std::int16_t>(i % 8);
      const auto colour = static_cast<std::int16_t>(i % 3 == 0 ? (i % 255) + 1 : dwg::colour_by_layer);
      const double x = position(random);
      const double y = position(random);
      const std::size_t kind = i % 20;
      if (kind < 12) {
        list.lines.push_back({{x, y, 0}, {x + small(random), y + small(random), 0}});
        add(list, dwg::EntityType::line, list.lines.size() - 1, layer, colour);
      } else if (kind < 15) {
        list.circles.push_back({{x, y}, small(random)});
        add(list, dwg::EntityType::circle, list.circles.size() - 1, layer, colour);
      } else if (kind < 17) {
        list.arcs.push_back({{x, y}, small(random), angle(random), angle(random)});
        add(list, dwg::EntityType::arc, list.arcs.size() - 1, layer, colour);
      } else if (kind < 19) {
        dwg::Polyline polyline;
        polyline.first_vertex = static_cast<std::uint32_t>(list.vertices.size());
        polyline.vertex_count = 4;
        for (int v = 0; v < 4; ++v) {
          dwg::Vertex vertex;
          vertex.point = {x + small(random), y + small(random), 0};
          vertex.bulge = v == 1 ? 0.5 : 0.0;
          list.vertices.push_back(vertex);
        }
        list.polylines.push_back(polyline);
        add(list, dwg::EntityType::polyline, list.polylines.size() - 1, layer, colour);
      } else {
        dwg::TextData text;
        text.insertion = {x, y};
        text.height = 1.0;
        text.value = "A-" + std::to_string(i % 1000);
        list.texts.push_back(text);
        add(list, dwg::EntityType::text, list.texts.size() - 1, layer, colour);
      }
    }
    d.header.extents_min = {0, 0, 0};
    d.header.extents_max = {1005, 1005, 0};
    d.header.view_center = {500, 500, 0};
    d.header.view_size = 1005;
    return d;
  }();
  return drawing;
}

const std::vector<std::uint8_t>& large_drawing_bytes() {
  static const std::vector<std::uint8_t> bytes = dwg::write_drawing(large_drawing());
  return bytes;
}

void BM_ReadLargeDrawing(benchmark::State& state) {
  const auto& bytes = large_drawing_bytes();
  for (auto _ : state) {
    dwg::ReadResult result = dwg::read_drawing(bytes);
    benchmark::DoNotOptimize(result.drawing);
    if (!result.ok()) state.SkipWithError("the generated drawing does not read back");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEntities));
}
BENCHMARK(BM_ReadLargeDrawing)->Unit(benchmark::kMillisecond);

void BM_RenderExtents(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const dwg::Drawing& drawing = large_drawing();
  FontLibrary fonts;
  DisplaySettings settings;
  tessary::gfx::ScreenSurface surface(width, height);
  DrawingView view(drawing, fonts, settings, nullptr, width, height);
  view.extents();
  for (auto _ : state) {
    const RenderResult result = view.draw(surface, surface.bounds());
    benchmark::DoNotOptimize(result.entities_drawn);
    state.counters["outputs"] = static_cast<double>(result.outputs);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEntities));
}
BENCHMARK(BM_RenderExtents)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
