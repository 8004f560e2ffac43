// Drawings that cannot be drawn whole: what is missing is left out, and
// nothing loops for ever or crashes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "render_test_support.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/drawing/screen_device.h"
#include "view/display_module/drawing/view_direction.h"

namespace tessary::drawing {
namespace {

using testing::test_block;
using testing::add_entity;
using testing::add_insert;
using testing::add_line;
using testing::empty_drawing;
using testing::Properties;
using testing::RecordingDevice;

RenderResult draw(const dwg::Drawing& drawing, RecordingDevice& device, ExternalReferences* references = nullptr,
                  RenderLimits limits = {}, DisplaySettings settings = {}) {
  FontLibrary fonts;
  Renderer renderer(drawing, fonts, settings, references, limits);
  return renderer.draw(device, ViewProjection(), ViewExtent{-10, -10, 20, 20});
}

dwg::Insert insert_of(std::int16_t block) {
  dwg::Insert insert;
  insert.block = block;
  return insert;
}

TEST(RenderRobustness, UnknownEntitiesAndMissingBlocksAreLeftOut) {
  dwg::Drawing drawing = empty_drawing();
  add_line(drawing.entities, {0, 0, 0}, {1, 0, 0});
  add_entity(drawing.entities, static_cast<dwg::EntityType>(99), 0);       // unknown type
  add_insert(drawing.entities, insert_of(42));                              // no such block
  add_entity(drawing.entities, dwg::EntityType::circle, 1000);              // payload out of range
  add_entity(drawing.entities, dwg::EntityType::line, 5000, Properties{.layer = 77});  // no such layer
  dwg::Polyline broken;
  broken.first_vertex = 10;
  broken.vertex_count = 4'000'000'000u;
  drawing.entities.polylines.push_back(broken);
  add_entity(drawing.entities, dwg::EntityType::polyline, 0);
  add_line(drawing.entities, {0, 1, 0}, {1, 1, 0});
  RecordingDevice device;
  const RenderResult result = draw(drawing, device);
  EXPECT_EQ(device.lines.size(), 2u);
  EXPECT_GE(result.entities_skipped, 2u);
}

TEST(RenderRobustness, BlocksThatInsertThemselvesStop) {
  struct Case {
    std::string name;
    int chain;  // blocks in the cycle
  };
  for (const Case& c : std::vector<Case>{{"directly", 1}, {"through another block", 2}, {"through three", 3}}) {
    SCOPED_TRACE(c.name);
    dwg::Drawing drawing = empty_drawing();
    for (int i = 0; i < c.chain; ++i) test_block(drawing, "B" + std::to_string(i));
    for (int i = 0; i < c.chain; ++i) {
      auto& list = drawing.blocks[static_cast<std::size_t>(i)].entities;
      add_line(list, {0, 0, 0}, {1, 0, 0});
      add_insert(list, insert_of(static_cast<std::int16_t>((i + 1) % c.chain)));
    }
    add_insert(drawing.entities, insert_of(0));
    RecordingDevice device;
    const RenderResult result = draw(drawing, device);
    EXPECT_EQ(device.lines.size(), static_cast<std::size_t>(c.chain));
    EXPECT_GE(result.entities_skipped, 1u);
  }
}

TEST(RenderRobustness, HugeArraysEndAtTheBudget) {
  dwg::Drawing drawing = empty_drawing();
  const std::int16_t empty = test_block(drawing, "EMPTY");
  dwg::Insert huge = insert_of(empty);
  huge.columns = 65535;
  huge.rows = 65535;
  add_insert(drawing.entities, huge);
  // Arrays of arrays multiply.
  const std::int16_t row = test_block(drawing, "ROW");
  add_line(drawing.blocks[static_cast<std::size_t>(row)].entities, {0, 0, 0}, {1, 0, 0});
  const std::int16_t grid = test_block(drawing, "GRID");
  dwg::Insert inner = insert_of(row);
  inner.columns = 30000;
  add_insert(drawing.blocks[static_cast<std::size_t>(grid)].entities, inner);
  dwg::Insert outer = insert_of(grid);
  outer.rows = 30000;
  add_insert(drawing.entities, outer);
  RecordingDevice device;
  RenderLimits limits;
  limits.entity_budget = 200'000;
  const RenderResult result = draw(drawing, device, nullptr, limits);
  EXPECT_TRUE(result.budget_exhausted);
  EXPECT_LE(result.entities_drawn, limits.entity_budget);
}

TEST(RenderRobustness, CurvesAndDashesEndAtTheOutputBudget) {
  dwg::Drawing drawing = empty_drawing();
  dwg::Linetype dotted;
  dotted.name = "DOT";
  dotted.dashes = {0.0, -0.01};
  drawing.linetypes.push_back(dotted);
  for (int i = 0; i < 2000; ++i) {
    add_line(drawing.entities, {-5, i * 0.001, 0}, {5, i * 0.001, 0}, Properties{.linetype = 1});
    drawing.entities.circles.push_back({{0, 0}, 1e6 + i});
    add_entity(drawing.entities, dwg::EntityType::circle, drawing.entities.circles.size() - 1);
  }
  DisplaySettings settings;
  settings.show_linetypes = true;
  RenderLimits limits;
  limits.output_budget = 100'000;
  RecordingDevice device(1e-6);  // a very fine device: curves in many steps
  const RenderResult result = draw(drawing, device, nullptr, limits, settings);
  EXPECT_TRUE(result.budget_exhausted);
  EXPECT_LE(result.outputs, limits.output_budget);
  EXPECT_LE(device.lines.size(), limits.output_budget);
}

TEST(RenderRobustness, DeepNestingStopsAtTheDepthLimit) {
  dwg::Drawing drawing = empty_drawing();
  const int depth = 200;
  for (int i = 0; i < depth; ++i) test_block(drawing, "N" + std::to_string(i));
  for (int i = 0; i + 1 < depth; ++i) {
    add_insert(drawing.blocks[static_cast<std::size_t>(i)].entities, insert_of(static_cast<std::int16_t>(i + 1)));
  }
  add_line(drawing.blocks[depth - 1].entities, {0, 0, 0}, {1, 0, 0});
  add_insert(drawing.entities, insert_of(0));
  RecordingDevice device;
  const RenderResult result = draw(drawing, device);
  EXPECT_EQ(device.lines.size(), 0u);
  EXPECT_GE(result.entities_skipped, 1u);
}

class FakeReferences final : public ExternalReferences {
 public:
  const dwg::Drawing* drawing(const std::string& path) override {
    asked.push_back(path);
    auto found = drawings.find(path);
    return found == drawings.end() ? nullptr : found->second;
  }
  std::map<std::string, const dwg::Drawing*> drawings;
  std::vector<std::string> asked;
};

dwg::Drawing drawing_with_xref(const std::string& path) {
  dwg::Drawing drawing = empty_drawing();
  const std::int16_t block = test_block(drawing, "REF");
  drawing.blocks[static_cast<std::size_t>(block)].flags = dwg::block_flag_external_reference;
  drawing.blocks[static_cast<std::size_t>(block)].xref_path = path;
  drawing.blocks[static_cast<std::size_t>(block)].defined = false;
  dwg::Insert insert = insert_of(block);
  insert.insertion = {5, 0};
  add_insert(drawing.entities, insert);
  return drawing;
}

TEST(RenderExternalReferences, DrawnFromTheirDrawingOrSkipped) {
  dwg::Drawing host = drawing_with_xref("C:\\PLANS\\SITE");
  dwg::Drawing site = empty_drawing();
  site.header.insertion_base = {1, 0, 0};
  add_line(site.entities, {1, 0, 0}, {2, 0, 0});

  FakeReferences references;
  RecordingDevice missing;
  EXPECT_GE(draw(host, missing, &references).entities_skipped, 1u);
  EXPECT_EQ(missing.lines.size(), 0u);

  references.drawings["C:\\PLANS\\SITE"] = &site;
  RecordingDevice found;
  draw(host, found, &references);
  ASSERT_EQ(found.lines.size(), 1u);
  EXPECT_NEAR(std::min(found.lines[0].from.x, found.lines[0].to.x), 5, 1e-12);

  // A reference that refers back to the host stops after one round.
  references.drawings["C:\\PLANS\\SITE"] = &host;
  RecordingDevice cycle;
  EXPECT_GE(draw(host, cycle, &references).entities_skipped, 1u);
}

TEST(RenderExternalReferences, FilesBesideTheDrawingThatAreMissing) {
  ExternalReferenceFiles files(std::filesystem::temp_directory_path() / "no-such-directory", nullptr);
  EXPECT_EQ(files.drawing("SITE"), nullptr);
  EXPECT_EQ(files.drawing("C:\\..\\..\\etc\\passwd"), nullptr);
}

TEST(RenderRobustness, MissingFontsFallBackOrLeaveTextOut) {
  dwg::Drawing drawing = empty_drawing();
  drawing.styles[0].font_file = "nosuchfont";
  drawing.entities.texts.push_back(dwg::TextData{.insertion = {0, 0}, .height = 1, .value = "AB"});
  add_entity(drawing.entities, dwg::EntityType::text, 0);
  DisplaySettings settings;
  settings.use_true_fonts = true;
  settings.font_path = "/no/such/font/directory";
  {
    FontLibrary fonts;
    if (fonts.hershey("txt") == nullptr) GTEST_SKIP() << "Hershey fonts not installed";
    Renderer renderer(drawing, fonts, settings);
    RecordingDevice device;
    renderer.draw(device, ViewProjection(), ViewExtent{-10, -10, 20, 20});
    EXPECT_GT(device.lines.size(), 4u);
  }
  FontLibrary without_hershey("/no/such/hershey/directory");
  Renderer renderer(drawing, without_hershey, settings);
  RecordingDevice device;
  renderer.draw(device, ViewProjection(), ViewExtent{-10, -10, 20, 20});
  EXPECT_EQ(device.lines.size(), 0u);
}

TEST(RenderRobustness, WildCoordinatesOnTheScreen) {
  const double huge = 1e300;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  dwg::Drawing drawing = empty_drawing();
  add_line(drawing.entities, {-huge, -huge, 0}, {huge, huge, 0});
  add_line(drawing.entities, {nan, 0, 0}, {1, inf, 0});
  drawing.entities.circles.push_back({{0, 0}, huge});
  add_entity(drawing.entities, dwg::EntityType::circle, 0);
  drawing.entities.circles.push_back({{0, 0}, nan});
  add_entity(drawing.entities, dwg::EntityType::circle, 1);
  drawing.entities.arcs.push_back({{0, 0}, 1, 0, inf});
  add_entity(drawing.entities, dwg::EntityType::arc, 0);
  drawing.entities.quads.push_back({{{{-huge, 0}, {huge, 0}, {0, huge}, {nan, nan}}}});
  add_entity(drawing.entities, dwg::EntityType::solid, 0);
  drawing.entities.texts.push_back(dwg::TextData{.insertion = {nan, 0}, .height = huge, .value = "%%"});
  add_entity(drawing.entities, dwg::EntityType::text, 0);

  FontLibrary fonts;
  DisplaySettings settings;
  settings.fill_solids = true;
  Renderer renderer(drawing, fonts, settings);
  gfx::ScreenSurface surface(200, 100);
  {
    ScreenDevice device(surface, gfx::Rect{10, 10, 110, 60});
    renderer.draw(device, ViewProjection({1, 1, 1}), ViewExtent{-1, -1, 2, 2});
  }
  // Nothing outside the device's rectangle.
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (x < 10 || x >= 110 || y < 10 || y >= 60) ASSERT_EQ(surface.pixel(x, y), 0) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tessary::drawing
