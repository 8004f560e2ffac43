// Drawings whose numbers are NaN, infinite or huge (1e221 to 1e303), saved
// by our own writer and read back as any file would be: whatever they hold,
// a device only ever gets finite points within the drawn reach, the screen
// device converts nothing out of range to pixels, and "extents" shows what
// can be drawn. Run under the sanitizers these stop at any undefined step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "render_test_support.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/drawing/screen_device.h"
#include "view/display_module/drawing/view_direction.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::drawing {
namespace {

using testing::RecordingDevice;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct HostileCase {
  const char* name;
  double value;
};

const HostileCase kHostileCases[] = {
    {"NaN", nan}, {"PlusInfinity", inf}, {"MinusInfinity", -inf},
    {"Huge221", 1e221}, {"MinusHuge303", -1e303}, {"Huge303", 1e303},
};

// A sound square of 100 units with a circle in it, and then every place an
// entity holds a number given `v`: points, radii, angles, heights, bulges,
// widths, scales, rotations, array spacings, elevations, thicknesses,
// extrusions, dash lengths and viewport views.
dwg::Drawing hostile_drawing(double v) {
  dwg::Drawing drawing = dwg::new_drawing();
  const std::int16_t dashed = dwg::add_linetype(drawing, "HOSTILE", "", {v, -0.5, 0.0});
  const std::int16_t dashed_layer = dwg::add_layer(drawing, "DASHED", 2, dashed);
  const std::int16_t mark = dwg::add_block(drawing, "MARK", {v, 0, 0});
  {
    dwg::EntityListBuilder block(drawing.blocks[static_cast<std::size_t>(mark)].entities);
    block.line({0, 0, 0}, {1, 1, 0});
    block.circle({v, 0}, 1);
  }
  dwg::EntityListBuilder b(drawing.entities);
  b.polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, dwg::polyline_flag_closed);
  b.circle({50, 50}, 25);

  b.line({v, 0, 0}, {10, 10, 0});
  b.line({0, 0, 0}, {0, v, 0});
  b.line3d({1, 1, v}, {2, 2, 0});
  b.point({v, v, 0});
  b.circle({v, 5}, 1);
  b.circle({5, 5}, v);
  b.arc({5, 5}, 3, v, 1);
  b.arc({5, 5}, v, 0, 1);
  b.text({v, 0}, 1, "ABC");
  b.text({5, 5}, v, "ABC");
  b.text({5, 5}, 1, "ABC", v);
  b.solid({{{v, 0}, {1, 0}, {0, 1}, {1, 1}}});
  b.trace({{{0, 0}, {1, 0}, {0, v}, {1, 1}}});
  b.polyline({{0, 0}, {v, 3}, {4, 4}}, 0, 0.0);
  b.polyline({{0, 0}, {3, 3}}, 0, v);
  {
    dwg::Polyline polyline;
    std::vector<dwg::Vertex> vertices(3);
    vertices[0].point = {0, 0, 0};
    vertices[1].point = {5, 0, 0};
    vertices[1].bulge = v;
    vertices[2].point = {5, 5, 0};
    b.polyline(polyline, vertices);
  }
  {
    dwg::Face3d face;
    face.corners = {{{0, 0, 0}, {1, 0, 0}, {1, v, 0}, {0, 1, 0}}};
    b.face3d(face);
  }
  for (int slot = 0; slot < 6; ++slot) {
    dwg::Insert insert;
    insert.block = mark;
    insert.insertion = {10, 10};
    insert.columns = 3;
    insert.rows = 2;
    insert.column_spacing = 2;
    insert.row_spacing = 2;
    switch (slot) {
      case 0: insert.insertion = {v, 10}; break;
      case 1: insert.scale = {v, 1, 1}; break;
      case 2: insert.scale = {1, 1, v}; break;
      case 3: insert.rotation = v; break;
      case 4: insert.column_spacing = v; break;
      default: insert.row_spacing = v; break;
    }
    b.insert(insert);
  }
  b.style.elevation = v;
  b.circle({5, 5}, 1);
  b.style = {};
  b.style.thickness = v;
  b.line({0, 0, 0}, {1, 1, 0});
  b.circle({5, 5}, 1);
  b.solid({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}});
  b.style = {};
  b.style.extrusion = dwg::Point3{v, 0, 1};
  b.circle({5, 5}, 1);
  b.style = {};
  b.style.layer = dashed_layer;
  b.line({0, 0, 0}, {50, 50, 0});
  b.circle({5, 5}, 2);
  b.style = {};
  b.style.paper_space = true;
  b.viewport(dwg::plan_viewport(1, {5, 5, 0}, 10, 10, {5, 5}, 10));
  b.viewport(dwg::plan_viewport(2, {5, 5, 0}, 8, 8, {v, 5}, 10));
  b.viewport(dwg::plan_viewport(3, {5, 5, 0}, 8, 8, {5, 5}, v));
  return drawing;
}

// The drawing as a file holds it: written and read back.
dwg::Drawing through_a_file(const dwg::Drawing& drawing) {
  dwg::ReadResult read = dwg::read_drawing(dwg::write_drawing(drawing));
  EXPECT_TRUE(read.ok());
  return read.ok() ? std::move(*read.drawing) : dwg::Drawing{};
}

bool within_reach(Vector2 p) {
  return std::abs(p.x) <= farthest_drawn_coordinate && std::abs(p.y) <= farthest_drawn_coordinate;
}

class HostileNumbers : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileNumbers, NeverReachADevice) {
  const dwg::Drawing drawing = through_a_file(hostile_drawing(GetParam().value));
  FontLibrary fonts;
  for (const int tile_mode : {1, 0}) {
    dwg::Drawing shown = drawing;
    shown.header.tile_mode = static_cast<std::int16_t>(tile_mode);
    for (const bool fill : {false, true}) {
      DisplaySettings settings;
      settings.fill_solids = fill;
      settings.show_linetypes = true;
      settings.invisible_attributes = true;
      Renderer renderer(shown, fonts, settings);
      for (const Vector3 direction : {Vector3{0, 0, 1}, Vector3{1, -1, 1}}) {
        RecordingDevice device(0.1);
        renderer.draw(device, ViewProjection(direction), ViewExtent{-20, -20, 160, 160});
        std::size_t unsound = 0;
        for (const auto& line : device.lines) unsound += within_reach(line.from) && within_reach(line.to) ? 0 : 1;
        for (const auto& quad : device.quads)
          for (const Vector2& corner : quad.corners) unsound += within_reach(corner) ? 0 : 1;
        EXPECT_EQ(unsound, 0u) << "tile mode " << tile_mode << (fill ? ", filled" : "");
        // The sound square and circle are still drawn.
        EXPECT_GT(device.lines.size(), 4u);
      }
    }
  }
}

TEST_P(HostileNumbers, ExtentsShowWhatCanBeDrawn) {
  const dwg::Drawing drawing = through_a_file(hostile_drawing(GetParam().value));
  FontLibrary fonts;
  DisplaySettings settings;
  DrawingView view(drawing, fonts, settings, nullptr, 640, 480);
  ASSERT_TRUE(view.extents());
  const ViewExtent extent = view.state().extent();
  // The square from 0 to 100 fills the view: nothing far off widened it.
  EXPECT_LE(extent.xmin, 0.0);
  EXPECT_LE(extent.ymin, 0.0);
  EXPECT_GE(extent.xmin + extent.width, 100.0);
  EXPECT_GE(extent.ymin + extent.height, 100.0);
  EXPECT_LT(extent.width, 1000.0);
  EXPECT_LT(extent.height, 1000.0);
}

TEST_P(HostileNumbers, DrawOnTheScreenInsideTheArea) {
  const dwg::Drawing drawing = through_a_file(hostile_drawing(GetParam().value));
  FontLibrary fonts;
  DisplaySettings settings;
  settings.fill_solids = true;
  settings.show_linetypes = true;
  DrawingView view(drawing, fonts, settings, nullptr, 100, 50);
  gfx::ScreenSurface surface(200, 100);
  const gfx::Rect area{10, 10, 110, 60};
  view.draw(surface, area);
  view.extents();
  view.draw(surface, area);
  for (int i = 0; i < 40; ++i) view.zoom_in();
  view.draw(surface, area);
  view.set_view_point({1, 1, 1});
  view.draw(surface, area);
  std::size_t outside = 0;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x)
      if (!area.contains({x, y}) && surface.pixel(x, y) != 0) ++outside;
  EXPECT_EQ(outside, 0u);
}

INSTANTIATE_TEST_SUITE_P(Values, HostileNumbers, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// The screen device on its own, given what no renderer should give it: a
// point that is not a number is nothing, a huge one is cut to the area
// without losing the part inside.
class ScreenDeviceHostile : public ::testing::Test {
 protected:
  ScreenDeviceHostile() : surface_(100, 60), device_(surface_, surface_.bounds()) {
    device_.set_view_extent({0, 0, 100, 60});
    device_.select_colour(7);
  }
  std::size_t lit() const {
    std::size_t count = 0;
    for (const std::uint8_t pixel : surface_.pixels()) count += pixel != surface_.background_colour() ? 1 : 0;
    return count;
  }
  std::size_t lit_in_row(int y) const {
    std::size_t count = 0;
    for (int x = 0; x < surface_.width(); ++x) count += surface_.pixel(x, y) != surface_.background_colour() ? 1 : 0;
    return count;
  }
  gfx::ScreenSurface surface_;
  ScreenDevice device_;
};

TEST_F(ScreenDeviceHostile, PointsThatAreNotNumbersDrawNothing) {
  for (const Vector2 bad : {Vector2{nan, 10}, Vector2{10, nan}, Vector2{inf, 10}, Vector2{-inf, inf}}) {
    device_.line(bad, {50, 30});
    device_.line({50, 30}, bad);
    device_.line(bad, bad);
    device_.fill_quadrilateral({bad, Vector2{10, 10}, Vector2{20, 10}, Vector2{20, 20}});
  }
  EXPECT_EQ(lit(), 0u);
}

TEST_F(ScreenDeviceHostile, HugeSegmentsAreCutToTheArea) {
  for (const double huge : {1e221, 1e303}) {
    surface_.clear_rect(surface_.bounds());
    // A row across the whole area, from far left to far right.
    device_.line({-huge, 30.5}, {huge, 30.5});
    EXPECT_EQ(lit_in_row(60 - 1 - 30), 100u) << huge;
    EXPECT_EQ(lit(), 100u) << huge;
    surface_.clear_rect(surface_.bounds());
    device_.fill_quadrilateral({Vector2{-huge, -huge}, Vector2{huge, -huge}, Vector2{huge, huge}, Vector2{-huge, huge}});
    EXPECT_EQ(lit(), 100u * 60u) << huge;
  }
}

}  // namespace
}  // namespace tessary::drawing
