// A drawing window's redraw after a pan or a zoom, beside reading the same
// drawing from its DWG bytes: the largest demo drawing and a generated
// 100,000-entity drawing, drawn into the drawing area of a 640 x 480 window
// enlarged to the whole screen. The figure that matters is the ratio of a
// redraw to the read: the window takes input between redraws, so a redraw
// is the wait a user feels after each pan or zoom.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "tools/da_ruve/demo_drawing_plans.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace {

namespace dwg = tessary::dwg;
namespace gfx = tessary::gfx;
using namespace tessary::drawing;

// The drawing area of a window of 640 x 480 (frame, title bar, menu bar).
const gfx::Rect kArea{3, 43, 637, 477};

// Lines, circles, arcs and short texts over a site of 1 km square.
dwg::Drawing generated_drawing(std::size_t count) {
  dwg::Drawing drawing = dwg::new_drawing();
  for (int i = 1; i < 8; ++i) dwg::add_layer(drawing, "LAYER" + std::to_string(i), static_cast<std::int16_t>(i));
  dwg::EntityListBuilder entities(drawing.entities);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> position(0.0, 1000.0);
  std::uniform_real_distribution<double> small(0.5, 5.0);
  for (std::size_t i = 0; i < count; ++i) {
    entities.style.layer = static_cast<std::int16_t>(i % 8);
    const double x = position(random);
    const double y = position(random);
    switch (i % 10) {
      case 0: case 1: case 2: case 3: case 4: case 5:
        entities.line({x, y, 0}, {x + small(random), y + small(random), 0});
        break;
      case 6: case 7: entities.circle({x, y}, small(random)); break;
      case 8: entities.arc({x, y}, small(random), 0.0, 3.0); break;
      default: entities.text({x, y}, 1.0, "A" + std::to_string(i % 100)); break;
    }
  }
  dwg::fit_header_to_entities(drawing);
  return drawing;
}

// The largest demo drawing, by its DWG bytes.
std::vector<std::uint8_t> largest_demo_bytes() {
  std::vector<std::uint8_t> largest;
  for (const dwg::DemoDrawingInfo& info : dwg::demo_drawings()) {
    std::vector<std::uint8_t> bytes = dwg::write_drawing(dwg::make_demo_drawing(info.drawing));
    if (bytes.size() > largest.size()) largest = std::move(bytes);
  }
  return largest;
}

const std::vector<std::uint8_t>& bytes_of(int which) {
  static const std::vector<std::uint8_t> demo = largest_demo_bytes();
  static const std::vector<std::uint8_t> generated = dwg::write_drawing(generated_drawing(100'000));
  return which == 0 ? demo : generated;
}

void BM_Read(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = bytes_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    dwg::ReadResult result = dwg::read_drawing(bytes);
    benchmark::DoNotOptimize(result.drawing);
  }
  state.SetLabel(state.range(0) == 0 ? "largest demo drawing" : "100,000 entities");
}

enum class Change { pan, zoom };

void redraw_after(benchmark::State& state, Change change) {
  const dwg::ReadResult read = dwg::read_drawing(bytes_of(static_cast<int>(state.range(0))));
  if (!read.ok()) {
    state.SkipWithError("the drawing cannot be read");
    return;
  }
  const dwg::Drawing& drawing = *read.drawing;
  FontLibrary fonts;
  DisplaySettings settings;
  gfx::ScreenSurface surface(640, 480);
  DrawingView view(drawing, fonts, settings, nullptr, kArea.width(), kArea.height());
  view.extents();
  int step = 0;
  for (auto _ : state) {
    // Back and forth, so that every iteration draws the same amount.
    const bool forth = (step++ % 2) == 0;
    if (change == Change::pan) {
      view.pan_pixels(forth ? 40 : -40, forth ? -24 : 24);
    } else if (forth) {
      view.zoom_in();
    } else {
      view.zoom_out();
    }
    const RenderResult result = view.draw(surface, kArea);
    benchmark::DoNotOptimize(result.outputs);
  }
  state.SetLabel(state.range(0) == 0 ? "largest demo drawing" : "100,000 entities");
}

void BM_RedrawAfterPan(benchmark::State& state) { redraw_after(state, Change::pan); }
void BM_RedrawAfterZoom(benchmark::State& state) { redraw_after(state, Change::zoom); }

BENCHMARK(BM_Read)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterPan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
