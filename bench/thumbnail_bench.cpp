// The wallet thumbnail of each demo drawing kind: the drawing drawn at its
// extents into the picture a thumbnail is shrunk from, beside the shrink of
// that picture into the 161 x 121 wallet image. The figure that matters is
// the ratio of the shrink to the drawing it follows.
#include <benchmark/benchmark.h>

#include <string>

#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "tools/da_ruve/demo_drawing_plans.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/drawing_wallet.h"
#include "view/fast_view_wallet.h"

namespace {

namespace dwg = tessary::dwg;
namespace gfx = tessary::gfx;
namespace view = tessary::view;
using namespace tessary::drawing;

const dwg::DemoDrawingInfo& demo(const benchmark::State& state) {
  return dwg::demo_drawings()[static_cast<std::size_t>(state.range(0))];
}

// One demo drawing at its extents, in the view of the thumbnail's picture.
struct Thumbnail {
  explicit Thumbnail(const dwg::DemoDrawingInfo& info)
      : drawing(dwg::make_demo_drawing(info.drawing)),
        area(view::wallet_picture_area()),
        picture(area.width(), area.height()),
        drawn(drawing, fonts, settings, nullptr, area.width(), area.height()) {
    drawn.extents();
  }
  const dwg::Drawing drawing;
  FontLibrary fonts;
  const DisplaySettings settings;
  const gfx::Rect area;
  gfx::ScreenSurface picture;
  DrawingView drawn;
};

// The demo drawing drawn at its extents into the thumbnail's picture.
void BM_DrawExtents(benchmark::State& state) {
  Thumbnail thumbnail(demo(state));
  for (auto _ : state) {
    thumbnail.drawn.draw(thumbnail.picture, thumbnail.picture.bounds());
    benchmark::DoNotOptimize(thumbnail.picture.pixels().data());
  }
  state.SetLabel(std::string(demo(state).file_name));
}

// The same picture shrunk into the wallet image.
void BM_ShrinkIntoWallet(benchmark::State& state) {
  Thumbnail thumbnail(demo(state));
  thumbnail.drawn.draw(thumbnail.picture, thumbnail.picture.bounds());
  gfx::ScreenSurface screen;
  for (auto _ : state) {
    view::shrink_into_wallet(thumbnail.picture, thumbnail.picture.bounds(), screen);
    benchmark::DoNotOptimize(screen.pixels().data());
  }
  state.SetLabel(std::string(demo(state).file_name));
}

BENCHMARK(BM_DrawExtents)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShrinkIntoWallet)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
