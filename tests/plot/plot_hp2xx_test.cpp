// Our plot files as another program reads them: Debian's hp2xx renders the
// plot of a drawing to a PNG, whose ink must cover the same shapes as our
// own screen render of the same view (landscape and portrait, fit and a
// ratio scale). Skipped when hp2xx is not installed.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/plan_drawing.h"
#include "plot/plot_fixture.h"
#include "shell/ui_toolkit/graphics/png_image.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/hpgl_device.h"
#include "view/display_module/dwg/drawing_builder.h"

namespace tessary::drawing {
namespace {

constexpr int kWidthPx = 420;   // paper A's proportions, 10668 : 8128
constexpr int kHeightPx = 320;
constexpr int kTolerancePx = 2;
constexpr double kLeastCoverage = 0.9;

bool hp2xx_installed() { return std::system("command -v hp2xx > /dev/null 2>&1") == 0; }

// Ink of an image as a mask, row after row.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<bool> ink;
  bool at(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x]; }
};

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

Box ink_box(const Mask& mask) {
  Box box;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (!mask.at(x, y)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The portrait picture turned back: the plotter turned the drawing a
// quarter anticlockwise, so its top now points left.
Mask turned_clockwise(const Mask& mask) {
  Mask turned{mask.height, mask.width, std::vector<bool>(mask.ink.size())};
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      turned.ink[static_cast<std::size_t>(x) * turned.width + (mask.height - 1 - y)] = mask.at(x, y);
    }
  }
  return turned;
}

// The share of `from`'s ink that has ink of `to` within the tolerance, the
// two laid over each other by their ink boxes.
double coverage(const Mask& from, const Mask& to) {
  const Box a = ink_box(from);
  const Box b = ink_box(to);
  if (a.width() <= 0 || a.height() <= 0 || b.width() <= 0 || b.height() <= 0) return 0.0;
  std::size_t inked = 0;
  std::size_t covered = 0;
  for (int y = a.top; y <= a.bottom; ++y) {
    for (int x = a.left; x <= a.right; ++x) {
      if (!from.at(x, y)) continue;
      ++inked;
      const int tx = b.left + static_cast<int>(std::lround(double(x - a.left) * b.width() / a.width()));
      const int ty = b.top + static_cast<int>(std::lround(double(y - a.top) * b.height() / a.height()));
      bool near = false;
      for (int dy = -kTolerancePx; dy <= kTolerancePx && !near; ++dy) {
        for (int dx = -kTolerancePx; dx <= kTolerancePx && !near; ++dx) {
          const int px = tx + dx;
          const int py = ty + dy;
          near = px >= 0 && py >= 0 && px < to.width && py < to.height && to.at(px, py);
        }
      }
      if (near) ++covered;
    }
  }
  return inked == 0 ? 0.0 : double(covered) / double(inked);
}

struct Rendered {
  Mask screen;
  Mask plot;
};

// The view around the border, of the window's proportions.
void show_border(DrawingView& view) {
  ASSERT_TRUE(view.zoom_window({-26.25, -20}, {1338.75, 1020}));
}

Rendered render(const PlotSettings& settings, const plot::testing::Scratch& scratch) {
  const dwg::Drawing drawing = plot::testing::plan_drawing();
  FontLibrary fonts;
  DisplaySettings display;
  display.fill_solids = true;
  DrawingView view(drawing, fonts, display, nullptr, kWidthPx, kHeightPx);
  show_border(view);

  Rendered rendered;
  gfx::ScreenSurface surface(kWidthPx, kHeightPx);
  view.draw(surface, surface.bounds());
  rendered.screen = {kWidthPx, kHeightPx, std::vector<bool>(static_cast<std::size_t>(kWidthPx) * kHeightPx)};
  for (int y = 0; y < kHeightPx; ++y) {
    for (int x = 0; x < kWidthPx; ++x) {
      rendered.screen.ink[static_cast<std::size_t>(y) * kWidthPx + x] = surface.pixels()[static_cast<std::size_t>(y) * kWidthPx + x] != 0;
    }
  }

  const PlotOutcome outcome = plot_view(view, settings, scratch.pen_files(), scratch / "PLAN.PLT");
  EXPECT_EQ(outcome.status, PlotStatus::plotted);
  // 75 dots per inch over the whole paper A: 420 x 320 dots.
  const PaperArea paper = paper_area(settings);
  const bool portrait = settings.orientation == 1;
  const double width_mm = (portrait ? paper.height : paper.width) / 40.0 * (kWidthPx * 25.4 * 40.0 / 75.0 / 10668.0);
  const double height_mm = (portrait ? paper.width : paper.height) / 40.0 * (kWidthPx * 25.4 * 40.0 / 75.0 / 10668.0);
  const std::string command = "cd '" + scratch.path().string() + "' && hp2xx -q -m png -d 75 -w " +
                              std::to_string(width_mm) + " -h " + std::to_string(height_mm) +
                              " -f PLAN.png PLAN.PLT > hp2xx.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << scratch.read("hp2xx.log");
  std::string error;
  const std::optional<gfx::IndexedImage> image = gfx::read_png(scratch / "PLAN.png", error);
  EXPECT_TRUE(image.has_value()) << error;
  if (!image) return rendered;
  rendered.plot = {image->width, image->height, std::vector<bool>(image->pixels.size())};
  for (std::size_t i = 0; i < image->pixels.size(); ++i) rendered.plot.ink[i] = image->pixels[i] != 15;
  if (portrait) rendered.plot = turned_clockwise(rendered.plot);
  return rendered;
}

class PlotHp2xx : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!hp2xx_installed()) GTEST_SKIP() << "hp2xx is not installed (apt-get install hp2xx)";
  }
};

TEST_F(PlotHp2xx, FitPlotsCoverTheScreenRenderInBothOrientations) {
  for (std::int16_t orientation : {std::int16_t{0}, std::int16_t{1}}) {
    plot::testing::Scratch scratch;
    PlotSettings settings;
    settings.orientation = orientation;
    const Rendered r = render(settings, scratch);
    ASSERT_GT(r.plot.width, 0);
    const double plot_on_screen = coverage(r.plot, r.screen);
    const double screen_on_plot = coverage(r.screen, r.plot);
    RecordProperty(orientation == 0 ? "landscape_coverage" : "portrait_coverage",
                   std::to_string(std::min(plot_on_screen, screen_on_plot)));
    EXPECT_GE(plot_on_screen, kLeastCoverage) << "orientation " << orientation;
    EXPECT_GE(screen_on_plot, kLeastCoverage) << "orientation " << orientation;
    // The plot is turned to stand upright in portrait only.
    const Box box = ink_box(r.plot);
    EXPECT_GT(box.width(), box.height()) << "orientation " << orientation;
  }
}

TEST_F(PlotHp2xx, RatioPlotsCoverTheScreenRenderAtTheirScale) {
  plot::testing::Scratch scratch;
  PlotSettings settings;
  settings.scale_type = 2;
  settings.drawing_units = 250;  // 1312.5 drawing units: 5.25 inches, half the paper's width
  settings.plotted_units = 1;
  const Rendered r = render(settings, scratch);
  ASSERT_GT(r.plot.width, 0);
  EXPECT_GE(coverage(r.plot, r.screen), kLeastCoverage);
  EXPECT_GE(coverage(r.screen, r.plot), kLeastCoverage);
  // hp2xx fits what it is given to its picture, so the scale shows in the
  // plot file's coordinates: the border spans 5.25 inches (5334 units).
  const std::string bytes = scratch.read("PLAN.PLT");
  EXPECT_NE(bytes.find("PU;PA115,87;PD5449,87;"), std::string::npos) << bytes.substr(0, 400);
}

}  // namespace
}  // namespace tessary::drawing
