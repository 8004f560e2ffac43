// The display module as the drawing windows use it: a drawing is read once
// at the open, so a file deleted or replaced while the window is open
// changes nothing on screen; the next open reads the file again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/store_fixture.h"
#include "shell/ui_toolkit/toolkit_fixture.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"
#include "view/drawing_module.h"

namespace tessary::view {
namespace {

int count_lines(tk::Toolkit& toolkit, const std::string& start) {
  int count = 0;
  for (const std::string& line : toolkit.transcript().lines()) count += line.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

class DrawingModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(office.directory() / "PLANS");
    dwg::Drawing drawing = dwg::new_drawing();
    dwg::EntityListBuilder entities(drawing.entities);
    entities.line({0, 0, 0}, {100, 100, 0});
    entities.circle({50, 50}, 20);
    dwg::fit_header_to_entities(drawing);
    std::string error;
    ASSERT_TRUE(dwg::write_drawing_file(drawing, file(), error)) << error;
  }
  std::filesystem::path file() const { return office.directory() / "PLANS" / "A-1.DWG"; }

  void start(const std::string& script) {
    toolkit = tk::testing::headless(script);
    module = std::make_unique<DrawingModule>(*toolkit, office.paths(), font_path);
    module->initialise();
    window = toolkit->tk_window_create("A-1", &menus.bar, 300, 300);
    toolkit->tk_window_show(window, 10, 40);
  }

  db::testing::TempOffice office;
  std::unique_ptr<tk::Toolkit> toolkit;
  std::string font_path;
  std::unique_ptr<DrawingModule> module;
  DrawingMenus menus;
  MenuDescriptor descriptor;
  tk::WindowHandle window = tk::kNoWindow;
};

TEST_F(DrawingModuleTest, RedrawsFromMemoryAfterTheFileIsDeletedOrReplaced) {
  start("key +\nkey Escape\nkey -\nkey Escape\nkey Enter\n");
  ASSERT_EQ(module->open_drawing("C:\\PLANS\\A-1.DWG", file(), window, menus.bar, descriptor), 0);
  std::filesystem::remove(file());
  EXPECT_EQ(module->run_window(window, 266), 0);
  EXPECT_EQ(count_lines(*toolkit, "drawing\tredraw"), 2);
  {
    std::ofstream replaced(file(), std::ios::binary | std::ios::trunc);
    replaced << "AC1009 but nothing after it";
  }
  EXPECT_EQ(module->run_window(window, 0), 0);
  EXPECT_EQ(count_lines(*toolkit, "drawing\tredraw"), 3);
  // The next open reads the file again, and refuses what is there now.
  EXPECT_EQ(module->open_drawing("C:\\PLANS\\A-1.DWG", file(), window, menus.bar, descriptor), 1);
  EXPECT_EQ(tk::testing::last_line(*toolkit, "message").rfind("message\tERROR\t", 0), 0u);
  EXPECT_EQ(module->find(window), nullptr);
  EXPECT_EQ(module->run_window(window, 266), 1) << "no drawing open";
}

TEST_F(DrawingModuleTest, AMissingFileIsTheModulesCannotOpen) {
  start("key Enter\n");
  std::filesystem::remove(file());
  EXPECT_EQ(module->open_drawing("C:\\PLANS\\A-1.DWG", file(), window, menus.bar, descriptor), 1);
  EXPECT_EQ(tk::testing::last_line(*toolkit, "message"), "message\tERROR\tCannot Open File");
}

TEST_F(DrawingModuleTest, ViewPointOfAnOpenDrawingOnly) {
  start("");
  EXPECT_FALSE(module->view_point(window).has_value());
  ASSERT_EQ(module->open_drawing("C:\\PLANS\\A-1.DWG", file(), window, menus.bar, descriptor), 0);
  const std::optional<drawing::Vector3> point = module->view_point(window);
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->z, 1.0);
  module->set_view_point(window, {1, 1, 1});
  EXPECT_NEAR(module->view_point(window)->x, module->view_point(window)->z, 1e-9);
  module->close_drawing(window);
  EXPECT_EQ(module->find(window), nullptr);
}

}  // namespace
}  // namespace tessary::view
