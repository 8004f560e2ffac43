// The drawing window's view operations over whole drawings: extents from
// what is drawn, named and first views, view points, and external
// references found beside the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/ink_frame.h"
#include "support/temp_directory.h"
#include "render_test_support.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/dwg/dwg_writer.h"
#include "view/display_module/drawing/view_commands.h"

namespace tessary::drawing {
namespace {

using testing::add_circle;
using testing::add_face;
using testing::add_insert;
using testing::add_line;
using testing::empty_drawing;

struct Fixture {
  FontLibrary fonts;
  DisplaySettings settings;
};

TEST(ViewDrawingView, ExtentsComeFromWhatIsDrawnNotTheHeader) {
  struct Case {
    std::string name;
    std::function<void(dwg::Drawing&)> fill;
    double xmin, ymin, xmax, ymax;
  };
  const std::vector<Case> cases = {
      {"a line", [](dwg::Drawing& d) { add_line(d.entities, {1, 2, 0}, {5, 4, 0}); }, 1, 2, 5, 4},
      {"a circle", [](dwg::Drawing& d) { add_circle(d.entities, {10, 10}, 2); }, 8, 8, 12, 12},
      {"an insert turned a quarter",
       [](dwg::Drawing& d) {
         const std::int16_t b = testing::test_block(d, "B");
         add_line(d.blocks[static_cast<std::size_t>(b)].entities, {0, 0, 0}, {3, 0, 0});
         dwg::Insert insert;
         insert.block = b;
         insert.insertion = {1, 1};
         insert.rotation = kPi / 2;
         add_insert(d.entities, insert);
       },
       1, 1, 1, 4},
      {"an off layer does not count",
       [](dwg::Drawing& d) {
         add_line(d.entities, {0, 0, 0}, {1, 1, 0});
         const std::int16_t off = testing::test_layer(d, "OFF", -1);
         add_line(d.entities, {0, 0, 0}, {100, 100, 0}, testing::Properties{.layer = off});
       },
       0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dwg::Drawing drawing = empty_drawing();
    // A stale header: the extents saved are far away.
    drawing.header.extents_min = {-1000, -1000, 0};
    drawing.header.extents_max = {1000, 1000, 0};
    c.fill(drawing);
    Fixture f;
    DrawingView view(drawing, f.fonts, f.settings, nullptr, 400, 400);
    const Bounds2 b = view.drawn_bounds();
    EXPECT_NEAR(b.xmin, c.xmin, 1e-3);
    EXPECT_NEAR(b.ymin, c.ymin, 1e-3);
    EXPECT_NEAR(b.xmax, c.xmax, 1e-3);
    EXPECT_NEAR(b.ymax, c.ymax, 1e-3);
    ASSERT_TRUE(view.extents());
    EXPECT_NEAR(view.state().current().centre.x, (c.xmin + c.xmax) / 2, 1e-3);
  }
}

using test_support::ink_in_row;

TEST(ViewDrawingView, ExtentsKeepEveryEdgeOfTheDrawingAtAnyWindowSize) {
  // A rectangle exactly on the extents, wide and tall, seen whole: all four
  // sides land on pixels of the window, the right and bottom ones too.
  struct Case {
    double width, height;
    int width_px, height_px;
  };
  const std::vector<Case> cases = {
      {100, 50, 640, 480}, {100, 50, 296, 255}, {50, 100, 296, 255}, {60, 45, 641, 481},
      {1, 1, 80, 80},      {3, 2, 2, 2},        {1000, 1, 101, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " in " +
                 std::to_string(c.width_px) + " x " + std::to_string(c.height_px));
    dwg::Drawing drawing = empty_drawing();
    const dwg::Point3 corners[4] = {{0, 0, 0}, {c.width, 0, 0}, {c.width, c.height, 0}, {0, c.height, 0}};
    for (int i = 0; i < 4; ++i) add_line(drawing.entities, corners[i], corners[(i + 1) % 4]);
    Fixture f;
    DrawingView view(drawing, f.fonts, f.settings, nullptr, c.width_px, c.height_px);
    ASSERT_TRUE(view.extents());
    gfx::ScreenSurface surface(c.width_px, c.height_px);
    view.draw(surface, surface.bounds());
    test_support::expect_whole_frame_on_the_edges(surface);
  }
}

TEST(ViewDrawingView, FilledShapesNeverShowLessThanTheirOutline) {
  // A frame of width 0.7 inserted twenty times larger than the view can
  // show whole, and a trace and a solid thinner than a pixel: with fill on,
  // every pixel the outline draws is drawn too.
  dwg::Drawing drawing = empty_drawing();
  dwg::EntityListBuilder b(drawing.entities);
  b.polyline({{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}}, dwg::polyline_flag_closed, 0.7 * 20);
  b.trace({{{100, 1000}, {2900, 1000}, {100, 1003}, {2900, 1003}}});
  b.solid({{{1500, 100}, {1503, 100}, {1500, 1900}, {1503, 1900}}});
  Fixture f;
  auto picture = [&](bool fill, int width_px, int height_px) {
    DisplaySettings settings;
    settings.fill_solids = fill;
    DrawingView view(drawing, f.fonts, settings, nullptr, width_px, height_px);
    EXPECT_TRUE(view.extents());
    gfx::ScreenSurface surface(width_px, height_px);
    view.draw(surface, surface.bounds());
    return surface;
  };
  for (const auto& [width_px, height_px] : {std::pair{296, 255}, std::pair{640, 480}, std::pair{97, 80}}) {
    SCOPED_TRACE(std::to_string(width_px) + " x " + std::to_string(height_px));
    const gfx::ScreenSurface outline = picture(false, width_px, height_px);
    const gfx::ScreenSurface filled = picture(true, width_px, height_px);
    int outline_ink = 0, missing = 0;
    for (int y = 0; y < height_px; ++y) {
      for (int x = 0; x < width_px; ++x) {
        if (outline.pixel(x, y) == 0) continue;
        ++outline_ink;
        missing += filled.pixel(x, y) == 0 ? 1 : 0;
      }
    }
    EXPECT_GT(outline_ink, width_px);
    EXPECT_EQ(missing, 0);
  }
}

TEST(ViewDrawingView, ExtentsOfNothingOfOnePointAndOfTextOnly) {
  struct Case {
    const char* name;
    std::function<void(dwg::Drawing&)> fill;
    bool extents;  // whether Extents changes the view
    bool ink;      // whether anything is drawn
  };
  const std::vector<Case> cases = {
      {"nothing drawn", [](dwg::Drawing&) {}, false, false},
      {"one point", [](dwg::Drawing& d) { dwg::EntityListBuilder(d.entities).point({5, 5, 0}); }, true, true},
      {"a line of no length", [](dwg::Drawing& d) { add_line(d.entities, {7, 3, 0}, {7, 3, 0}); }, true, true},
      {"only text", [](dwg::Drawing& d) { dwg::EntityListBuilder(d.entities).text({0, 0}, 2.5, "GENERAL NOTES"); }, true,
       true},
  };
  for (const Case& c : cases) {
    for (const auto& [width_px, height_px] : {std::pair{74, 54}, std::pair{294, 254}, std::pair{1, 1}}) {
      SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(width_px) + " x " + std::to_string(height_px));
      dwg::Drawing drawing = empty_drawing();
      c.fill(drawing);
      Fixture f;
      DrawingView view(drawing, f.fonts, f.settings, nullptr, width_px, height_px);
      EXPECT_EQ(view.extents(), c.extents);
      const ViewExtent e = view.state().extent();
      EXPECT_TRUE(std::isfinite(e.xmin) && std::isfinite(e.ymin) && e.width > 0 && e.height > 0);
      gfx::ScreenSurface surface(width_px, height_px);
      view.draw(surface, surface.bounds());
      int ink = 0;
      for (int y = 0; y < height_px; ++y) ink += ink_in_row(surface, y);
      EXPECT_EQ(ink > 0, c.ink);
    }
  }
}

TEST(ViewDrawingView, NamedFirstAndPreviousViews) {
  dwg::Drawing drawing = empty_drawing();
  drawing.header.view_center = {6, 4.5, 0};
  drawing.header.view_size = 9;
  dwg::View named;
  named.name = "VIEW2";
  named.center = {2.5, 2.5};
  named.height = 1;
  named.width = 1;
  drawing.views.push_back(named);
  add_line(drawing.entities, {0, 0, 0}, {1, 1, 0});
  Fixture f;
  DrawingView view(drawing, f.fonts, f.settings, nullptr, 641, 481);
  EXPECT_FALSE(view.select_view("NOSUCH"));
  ASSERT_TRUE(view.select_view("view2"));
  EXPECT_EQ(view.state().current().centre, (Vector2{2.5, 2.5}));
  view.zoom_in();
  view.first();
  EXPECT_EQ(view.state().current().centre, (Vector2{6, 4.5}));
  EXPECT_NEAR(view.state().current().height, 9, 1e-12);
  ASSERT_TRUE(view.previous());
  EXPECT_NEAR(view.state().current().height, 0.5, 1e-12);

  // A drag of 64 pixels right and 48 down on the first view (9 units over
  // 480 pixel steps) moves the drawing 1.2 right and 0.9 down.
  view.first();
  view.pan_pixels(64, 48);
  EXPECT_NEAR(view.state().current().centre.x, 6 - 1.2, 1e-12);
  EXPECT_NEAR(view.state().current().centre.y, 4.5 + 0.9, 1e-12);
}

TEST(ViewDrawingView, ViewPointOfACube) {
  dwg::Drawing drawing = empty_drawing();
  const dwg::Point3 p[8] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& face : faces) add_face(drawing.entities, {p[face[0]], p[face[1]], p[face[2]], p[face[3]]});
  Fixture f;
  DrawingView view(drawing, f.fonts, f.settings, nullptr, 640, 480);
  EXPECT_FALSE(view.set_view_point({0, 0, 0}));
  ASSERT_TRUE(view.set_view_point({1, -1, 1}));
  EXPECT_EQ(view.view_point(), (Vector3{1, -1, 1}));
  EXPECT_NEAR(view.state().current().width, 2 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(view.state().current().height, 8 / std::sqrt(6.0), 1e-9);
  // And what is drawn fills the window to its height.
  gfx::ScreenSurface surface(640, 480);
  view.draw(surface, surface.bounds());
  int top = 480, bottom = -1;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (surface.pixel(x, y) != 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_LE(top, 1);
  EXPECT_GE(bottom, 478);
  ASSERT_TRUE(view.set_view_point({0, 0, 1}));
  EXPECT_NEAR(view.state().current().width, 2, 1e-9);
}

TEST(ViewDrawingView, ExternalReferenceFileBesideTheDrawing) {
  const ::tessary::test_support::TempDirectory scratch("tessary-xref");
  const std::filesystem::path& directory = scratch.path();
  dwg::Drawing site = dwg::new_drawing();
  dwg::EntityListBuilder builder(site.entities);
  builder.line({0, 0, 0}, {10, 0, 0});
  std::string error;
  ASSERT_TRUE(dwg::write_drawing_file(site, directory / "SITE.DWG", error)) << error;

  dwg::Drawing host = dwg::new_drawing();
  const std::int16_t block = dwg::add_block(host, "SITE", {}, dwg::block_flag_external_reference);
  host.blocks[static_cast<std::size_t>(block)].xref_path = "X:\\OTHER\\site";
  dwg::Insert insert;
  insert.block = block;
  insert.insertion = {0, 5};
  dwg::EntityListBuilder(host.entities).insert(insert);

  Fixture f;
  ExternalReferenceFiles references(directory, nullptr);
  DrawingView view(host, f.fonts, f.settings, &references, 640, 480);
  const Bounds2 b = view.drawn_bounds();
  EXPECT_NEAR(b.xmax, 10, 1e-9);
  EXPECT_NEAR(b.ymin, 5, 1e-9);
  // Without the file, the reference is left out.
  std::filesystem::remove(directory / "SITE.DWG");
  ExternalReferenceFiles gone(directory, nullptr);
  DrawingView without(host, f.fonts, f.settings, &gone, 640, 480);
  EXPECT_TRUE(without.drawn_bounds().empty());
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace tessary::drawing

namespace tessary::drawing {
namespace {

TEST(ViewCommands, CodesAndTheViewOperationsTheyStandFor) {
  EXPECT_EQ(view_command_from_code(259), ViewCommand::zoom_in);
  EXPECT_EQ(view_command_from_code(271), ViewCommand::go_on);
  EXPECT_FALSE(view_command_from_code(268).has_value());
  EXPECT_FALSE(view_command_from_code(0).has_value());

  dwg::Drawing drawing = testing::empty_drawing();
  drawing.header.view_center = {6, 4.5, 0};
  drawing.header.view_size = 9;
  testing::add_line(drawing.entities, {0, 0, 0}, {4, 3, 0});
  FontLibrary fonts;
  DisplaySettings settings;
  DrawingView view(drawing, fonts, settings, nullptr, 640, 480);
  struct Step {
    ViewCommand command;
    AfterCommand after;
    double height;  // of the view afterwards
  };
  const std::vector<Step> steps = {
      {ViewCommand::previous, AfterCommand::nothing, 9},  // nothing to go back to
      {ViewCommand::zoom_in, AfterCommand::redraw, 4.5},
      {ViewCommand::zoom_out, AfterCommand::redraw, 9},
      {ViewCommand::zoom_out, AfterCommand::redraw, 18},
      {ViewCommand::extents, AfterCommand::redraw, 3},
      {ViewCommand::previous, AfterCommand::redraw, 18},
      {ViewCommand::first_view, AfterCommand::redraw, 9},
      {ViewCommand::redraw, AfterCommand::redraw, 9},
      {ViewCommand::pan, AfterCommand::needs_user, 9},
      {ViewCommand::zoom_window, AfterCommand::needs_user, 9},
      {ViewCommand::go_on, AfterCommand::nothing, 9},
      {ViewCommand::close, AfterCommand::handled_by_window, 9},
      {ViewCommand::refit, AfterCommand::handled_by_window, 9},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.command));
    EXPECT_EQ(perform_view_command(view, step.command), step.after);
    EXPECT_NEAR(view.state().current().height, step.height, 1e-9);
  }
}

}  // namespace
}  // namespace tessary::drawing
