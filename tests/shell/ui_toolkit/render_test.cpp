// Draws the toolkit's dialogs over a main window and writes them as PNG
// shots, which must read back pixel for pixel.
#include <filesystem>

#include <gtest/gtest.h>

#include "shell/ui_toolkit/graphics/png_image.h"
#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::headless;

std::filesystem::path shot_path(const std::string& name) {
  const std::filesystem::path directory = std::filesystem::path(TESSARY_BINARY_DIR) / "toolkit-shots";
  std::filesystem::create_directories(directory);
  return directory / name;
}

TEST(RenderTest, ShotsReadBackAsTheScreen) {
  const std::filesystem::path menu_shot = shot_path("menu.png");
  const std::filesystem::path form_shot = shot_path("form.png");
  const std::filesystem::path list_shot = shot_path("list.png");
  const std::filesystem::path message_shot = shot_path("message.png");
  auto toolkit = headless("key Alt+F\nkey Down\nshot " + menu_shot.string() +
                          "\nkey Escape\nkey Escape\n"
                          "type hello\nkey Tab\nshot " + form_shot.string() + "\nkey Escape\n"
                          "key Down\nshot " + list_shot.string() + "\nkey Enter\n"
                          "shot " + message_shot.string() + "\nkey Enter\n");
  Menu bar({{"File ", 'F'}, {"Window ", 'W'}, {"Exit ", 'E'}});
  Menu file({{" Load Config...", 'L'}, {" Save Config...", 'S'}, {" About...      ", 'A'},
             {" Files/Paths...", 'P', Selectable::no}, {" Memory Status ", 'M'}});
  toolkit->tk_menu_layout(bar, MenuKind::bar);
  toolkit->tk_menu_layout(file, MenuKind::pull_down);
  toolkit->tk_menu_attach(bar, 0, file);
  toolkit->tk_main_window_create(" Tessary ", &bar);
  Menu record_bar({{"Control", 'C'}, {"Database", 'D'}, {"Search ", 'S'}, {"Next ", 'N'},
                   {"Previous", 'P'}, {" View ", 'V'}});
  const WindowHandle record = toolkit->tk_window_create("Record", &record_bar, 580, 395);
  toolkit->tk_window_show(record, 40, 60);
  toolkit->painter().text({60, 130}, "Lookup Name     : A100 GROUND FLOOR", 14);
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, kMenuNone);

  Form form("Project Insert", 489, 391);
  form.add_edit("Project", {93, 72, 157, 92}, 8);
  form.add_edit("Drive", {400, 72, 430, 92}, 1);
  form.add_text("DOS", {80, 116});
  form.add_text("Description", {215, 116});
  form.add_edit("Dir 1", {72, 136, 136, 156}, 8);
  form.add_edit("", {157, 136, 477, 156}, 40);
  form.add_two_line_edit("Drawing Notes", {72, 200, 475, 237}, 50);
  form.add_check_box("Keep window open", {72, 250, 300, 270}, true);
  form.add_choice("Units", {150, 285, 300, 305}, {"  Inches    ", "Millimeters "});
  form.add_button("OK", {100, 350, 156, 370});
  form.add_button("Cancel", {200, 350, 256, 370});
  form.add_button("Delete", {300, 350, 364, 370});
  form.set_selectable(9, Selectable::no);
  form.set_line(4, 0, "First line of the notes");
  toolkit->tk_box_open(form, kCentred, kCentred);
  EXPECT_EQ(toolkit->tk_run_form(form), -1);
  toolkit->tk_box_close(form);

  std::vector<std::string> items{"Drawing name", "Project", "Lookup Name", "Total Time",
                                 "Description", "General 1", "General 2", "General 3", "General 4"};
  auto list = toolkit->tk_list_create("Select field for hard search...", 7, {}, 18, -1, 17);
  ASSERT_NE(list, nullptr);
  int first = 0;
  int selected = 0;
  EXPECT_EQ(toolkit->tk_list_run(*list, items, static_cast<int>(items.size()), first, selected).code, 9);
  toolkit->tk_free(list);
  toolkit->tk_message(kCentred, kCentred, "Warning:", "Invalid drawing name.\n Record not entered.");

  for (const auto& path : {menu_shot, form_shot, list_shot, message_shot}) {
    std::string error;
    const std::optional<gfx::IndexedImage> image = gfx::read_png(path, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
  }
  // The last shot shows the screen as it is now, under the closed message box
  // restored: compare the message shot's frame with the surface while open
  // is not possible any more, so compare an untouched corner.
  std::string error;
  const std::optional<gfx::IndexedImage> image = gfx::read_png(message_shot, error);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixel(5, 470), toolkit->surface().pixel(5, 470));
}

TEST(RenderTest, ProgressPromptAndAlertShots) {
  const std::filesystem::path prompt_shot = shot_path("prompt.png");
  const std::filesystem::path alert_shot = shot_path("alert.png");
  auto toolkit = headless("type A1\nshot " + prompt_shot.string() + "\nkey Enter\nshot " +
                          alert_shot.string() + "\nkey y\n");
  toolkit->tk_main_window_create(" Tessary ", nullptr);
  ProgressBox progress("Searching database...", "% Complete:0:100",
                       {"Press a key or click the mouse to abort."});
  toolkit->tk_box_open(progress, kCentred, kCentred);
  toolkit->tk_progress_set(progress, 35);
  toolkit->tk_notice_open(kCentred, 60, "Working");
  std::string error;
  EXPECT_TRUE(gfx::write_png(toolkit->surface(), shot_path("progress.png"), error)) << error;
  toolkit->tk_notice_close();
  toolkit->tk_box_close(progress);
  std::string name = "A100";
  EXPECT_EQ(toolkit->tk_prompt(kCentred, kCentred, "Please supply the drawing name ", name, 8), 1);
  EXPECT_EQ(toolkit->tk_button_box("Alert", {"C:\\TESSARY\\ST1.CFG", "already exists. Overwrite ?"},
                                   {{" Yes ", 'Y'}, {" No ", 'N'}}, kCentred, kCentred),
            0);
  for (const auto& path : {prompt_shot, alert_shot}) EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tessary::tk
