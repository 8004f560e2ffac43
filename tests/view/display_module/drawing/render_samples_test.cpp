// The sample drawings made by the CAD program, rendered and compared with an
// independent plot of their DXF twins: the same entities in the same places.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/shared_samples.h"
#include "render_dxf_plotter.h"
#include "shell/ui_toolkit/graphics/png_image.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/drawing/screen_device.h"

namespace tessary::drawing {
namespace {

std::filesystem::path picture_directory() {
  const char* binary = std::getenv("TESSARY_BINARY_DIR");
  const std::filesystem::path dir =
      std::filesystem::path(binary != nullptr ? binary : TESSARY_BINARY_DIR) / "render_samples";
  std::filesystem::create_directories(dir);
  return dir;
}

// The share of `expected`'s lit pixels that have a lit pixel of `actual`
// within `reach` pixels.
double covered_share(const gfx::ScreenSurface& expected, const gfx::ScreenSurface& actual, int reach) {
  std::size_t lit = 0;
  std::size_t covered = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (expected.pixel(x, y) == 0) continue;
      ++lit;
      bool found = false;
      for (int dy = -reach; dy <= reach && !found; ++dy) {
        for (int dx = -reach; dx <= reach && !found; ++dx) found = actual.pixel(x + dx, y + dy) != 0;
      }
      covered += found ? 1 : 0;
    }
  }
  return lit == 0 ? 1.0 : static_cast<double>(covered) / static_cast<double>(lit);
}

TEST(RenderSamples, EverySampleLooksLikeItsDxfTwin) {
  const std::filesystem::path samples = ::tessary::test_support::shared_samples_directory();
  if (!std::filesystem::exists(samples)) GTEST_SKIP() << "no sample drawings at " << samples;
  const std::vector<std::string> names = {"r2.6/entities", "r2.6/dim",          "r9/entities",
                                          "r10/entities",  "r10/tmp_line",      "r11/entities-2d",
                                          "r11/entities-3d"};
  FontLibrary fonts;
  DisplaySettings settings;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const dwg::ReadResult read = dwg::read_drawing_file(samples / (name + ".dwg"));
    ASSERT_TRUE(read.ok()) << read.error_text;
    DrawingView view(*read.drawing, fonts, settings, nullptr, 640, 480);
    ASSERT_TRUE(view.extents());

    gfx::ScreenSurface ours(640, 480);
    const RenderResult result = view.draw(ours, ours.bounds());
    EXPECT_GT(result.entities_drawn, 0u);

    gfx::ScreenSurface twin(640, 480);
    std::optional<testing::DxfPlot> plot;
    {
      ScreenDevice device(twin, twin.bounds());
      device.set_view_extent(view.state().extent());
      plot = testing::plot_dxf(samples / (name + ".dxf"), device);
    }
    ASSERT_TRUE(plot.has_value());

    std::string flat = name;
    for (char& c : flat) c = c == '/' ? '_' : c;
    std::string error;
    gfx::write_png(ours, picture_directory() / (flat + ".png"), error);
    gfx::write_png(twin, picture_directory() / (flat + ".dxf.png"), error);

    // Every stroke of the twin is in our picture.
    EXPECT_GE(covered_share(twin, ours, 2), 0.97);
    // What we draw spans what the twin spans (text boxes are estimates).
    const Bounds2 drawn = view.drawn_bounds();
    const double size = std::max(plot->with_text.width(), plot->with_text.height());
    const double tolerance = 0.06 * size;
    EXPECT_NEAR(drawn.xmin, plot->with_text.xmin, tolerance);
    EXPECT_NEAR(drawn.ymin, plot->with_text.ymin, tolerance);
    EXPECT_NEAR(drawn.xmax, plot->with_text.xmax, tolerance);
    EXPECT_NEAR(drawn.ymax, plot->with_text.ymax, tolerance);
  }
}

}  // namespace
}  // namespace tessary::drawing
