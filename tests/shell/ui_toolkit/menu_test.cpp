// Menu codes from the main bar and from pop-ups, by keys and by the mouse.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::headless;

// The main window's bar: File (3 items, the third unselectable), Window
// (2 items) and Next without a pull-down.
class MenuTest : public ::testing::Test {
 protected:
  void start(const std::string& script) {
    toolkit = headless(script);
    toolkit->tk_menu_layout(bar, MenuKind::bar);
    toolkit->tk_menu_layout(file, MenuKind::pull_down);
    toolkit->tk_menu_layout(window, MenuKind::pull_down);
    toolkit->tk_menu_attach(bar, 0, file);
    toolkit->tk_menu_attach(bar, 1, window);
    toolkit->tk_main_window_create(" Tessary ", &bar);
  }

  Menu bar{{{"File ", 'F'}, {"Window ", 'W'}, {"Next ", 'N'}}};
  Menu file{{{" Load Config...", 'L'}, {" Save Config...", 'S'}, {" Use drawing... ", 'U', Selectable::no}}};
  Menu window{{{" Main Menu      ", 'M'}, {" Not Available 1", '1'}}};
  std::unique_ptr<Toolkit> toolkit;
};

TEST_F(MenuTest, CodesFromKeys) {
  struct Case {
    const char* script;
    int code;
  };
  const Case cases[] = {
      {"key Alt+F\nkey S\n", menu_code(0, 1)},
      {"key Alt+W\nkey 1\n", menu_code(1, 1)},
      {"key f\nkey Down\nkey Enter\n", menu_code(0, 1)},
      {"key F10\nkey Right\nkey Enter\nkey Enter\n", menu_code(1, 0)},
      {"key Alt+F\nkey Right\nkey Down\nkey Enter\n", menu_code(1, 1)},
      {"key Alt+N\n", menu_code(2, 0)},
      {"key Escape\n", kMenuNone},
      {"key Alt+F\nkey Escape\nkey Escape\n", kMenuNone},
      // Down wraps past the unselectable third item to the first.
      {"key Alt+F\nkey Down\nkey Down\nkey Enter\n", menu_code(0, 0)},
      {"key Alt+F\nkey Up\nkey Enter\n", menu_code(0, 1)},
  };
  for (const Case& test : cases) {
    start(test.script);
    EXPECT_EQ(toolkit->tk_run_menu(bar).code, test.code) << test.script;
  }
}

TEST_F(MenuTest, UnselectableItemIgnoresItsHotKeyAndClick) {
  // U is the unselectable item's hot key; the click on it does nothing
  // either, then L chooses.
  start("key Alt+F\nkey U\nclick 40 85\nkey L\n");
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, menu_code(0, 0));
}

TEST_F(MenuTest, CodesFromTheMouse) {
  start("click 20 30\nclick 40 65\n");
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, menu_code(0, 1));
  start("drag 90 30 110 65\n");
  const MenuChoice choice = toolkit->tk_run_menu(bar);
  EXPECT_EQ(choice.code, menu_code(1, 1));
  EXPECT_EQ(choice.bar, 1);
  EXPECT_EQ(choice.item, 1);
  EXPECT_TRUE(choice.chosen());
}

TEST_F(MenuTest, ClickOutsideGivesLowBitsFifteenAndTheMousePosition) {
  start("click 300 300\n");
  const int code = toolkit->tk_run_menu(bar).code;
  EXPECT_EQ(code, kMenuNone);
  EXPECT_EQ(menu_bar_of(code), 15);
  EXPECT_EQ(toolkit->tk_mouse_state().position, (gfx::Point{300, 300}));
  EXPECT_EQ(toolkit->tk_last_input().kind, kInputMouseDown);
}

TEST_F(MenuTest, OneClickLeavesThisMenuAndActsOnTheWindowUnderIt) {
  // The Record window lies at (100, 100); its bar's first entry at about
  // (115, 133). One click from the main bar opens the Record's Control menu.
  Menu record_bar({{"Control", 'C'}});
  Menu control({{"Move", 'M'}, {"Resize", 'R'}});
  start("click 115 133\nkey R\nclick 250 250\nkey Alt+F\nkey L\n");
  toolkit->tk_menu_attach(record_bar, 0, control);
  const WindowHandle record = toolkit->tk_window_create("Record", &record_bar, 300, 200);
  toolkit->tk_window_show(record, 100, 100);
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, kMenuNone);
  EXPECT_EQ(toolkit->tk_top_window(toolkit->tk_mouse_state().position), record);
  EXPECT_EQ(toolkit->tk_run_menu(record_bar).code, menu_code(0, 1));
  // A press on the Record window's own drawing area is not handed on; the
  // main bar, whose press nobody else read, does not take it twice.
  EXPECT_EQ(toolkit->tk_run_menu(record_bar).code, kMenuNone);
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, menu_code(0, 0));

  // When the Record window's loop does not read the press, the main bar
  // drops it rather than handling the same click twice.
  start("click 250 250\nkey Alt+F\nkey L\n");
  const WindowHandle again = toolkit->tk_window_create("Record", &record_bar, 300, 200);
  toolkit->tk_window_show(again, 100, 100);
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, kMenuNone);
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, menu_code(0, 0));
}

TEST_F(MenuTest, EscapeIsTheLastInputEvent) {
  start("key Escape\n");
  toolkit->tk_run_menu(bar);
  EXPECT_EQ(toolkit->tk_last_input().kind, kInputKeystroke);
  EXPECT_EQ(toolkit->tk_last_input().code, 27);
}

TEST_F(MenuTest, TextRewrittenInPlaceIsShownAndTheClosedPullDownRestoresTheScreen) {
  const std::filesystem::path listing =
      std::filesystem::path(TESSARY_BINARY_DIR) / "menu-test-rewritten.txt";
  start("key Alt+W\ntext " + listing.string() + "\nkey Escape\nkey Escape\n");
  window.set_text(1, " DWG A100       ");
  const std::vector<std::uint8_t> before = toolkit->surface().save_rect(toolkit->surface().bounds());
  toolkit->tk_run_menu(bar);
  std::ifstream file(listing);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\t DWG A100       \n"), std::string::npos) << text;
  EXPECT_EQ(toolkit->surface().save_rect(toolkit->surface().bounds()), before);
}

TEST_F(MenuTest, PopUpGivesTheItemIndex) {
  Menu pop_up({{"Zoom W", 'W'}, {"Pan", 'P'}, {"Z Last", 'L'}});
  toolkit = headless("move 200 200\nkey Down\nkey Enter\n");
  toolkit->tk_menu_layout(pop_up, MenuKind::pull_down);
  EXPECT_EQ(toolkit->tk_run_menu(pop_up).code, 1);
  // The release of the opening press does not choose; a click outside leaves.
  toolkit = headless("move 200 200\nclick 500 400\n");
  EXPECT_EQ(toolkit->tk_run_menu(pop_up).code, kMenuNone);
  toolkit = headless("move 200 200\nkey L\n");
  const MenuChoice choice = toolkit->tk_run_menu(pop_up);
  EXPECT_EQ(choice.code, 2);
  EXPECT_EQ(choice.item, 2);
  EXPECT_EQ(choice.bar, -1);
}

}  // namespace
}  // namespace tessary::tk
