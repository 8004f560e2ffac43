// Window handles, placement, rectangles, stacking, and moving and resizing
// by the user.
#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::headless;
using testing::last_line;

TEST(WindowTest, HandlesRunOutAfterSeven) {
  auto toolkit = headless("");
  for (int expected = 1; expected <= 7; ++expected) {
    EXPECT_EQ(toolkit->tk_window_create("Drawing", nullptr, 200, 150), WindowHandle{expected});
  }
  EXPECT_EQ(toolkit->tk_window_create("Eighth", nullptr, 200, 150), kNoWindow);
  toolkit->tk_window_destroy(WindowHandle{3});
  EXPECT_EQ(toolkit->tk_window_create("Again", nullptr, 200, 150), WindowHandle{3});
  EXPECT_EQ(last_line(*toolkit, "window"), "window\tcreated\t3\tAgain");
}

TEST(WindowTest, ShowCentresAndGivesTheRectangles) {
  auto toolkit = headless("");
  Menu bar({{"Control", 'C'}});
  toolkit->tk_main_window_create(" Tessary ", nullptr);
  const tk::WindowHandle handle = toolkit->tk_window_create("Record", &bar, 580, 395);
  EXPECT_FALSE(toolkit->tk_window_select(handle));  // not visible yet
  toolkit->tk_window_show(handle, kCentred, kCentred);
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(30, 42, 580, 395));
  const gfx::Rect title = toolkit->tk_window_rect(handle, WindowPart::title_bar);
  const gfx::Rect drawing = toolkit->tk_window_rect(handle, WindowPart::drawing_area);
  EXPECT_EQ(title.top, 45);
  EXPECT_EQ(title.height(), 20);
  EXPECT_EQ(drawing.top, title.bottom + 20);  // below the menu bar
  EXPECT_EQ(drawing.bottom, 42 + 395 - 3);
  EXPECT_EQ(toolkit->tk_current_window(), handle);
  EXPECT_EQ(toolkit->surface().clip(), drawing);
  EXPECT_TRUE(toolkit->tk_window_select(kMainWindow));
  EXPECT_EQ(toolkit->tk_window_rect(WindowHandle{9}, WindowPart::outer), gfx::Rect{});
  EXPECT_EQ(last_line(*toolkit, "window"), "window\tshown\t1\tRecord\t30\t42");
}

TEST(WindowTest, TopWindowAndHidingRestoresWhatWasBelow) {
  auto toolkit = headless("");
  toolkit->tk_main_window_create(" Tessary ", nullptr);
  const std::vector<std::uint8_t> desktop = toolkit->surface().save_rect(toolkit->surface().bounds());
  const WindowHandle first = toolkit->tk_window_create("First", nullptr, 300, 200);
  const WindowHandle second = toolkit->tk_window_create("Second", nullptr, 300, 200);
  toolkit->tk_window_show(first, 50, 50);
  toolkit->painter().fill(toolkit->tk_window_rect(first, WindowPart::drawing_area), 4);
  toolkit->tk_window_show(second, 200, 150);
  EXPECT_EQ(toolkit->tk_top_window(gfx::Point{210, 160}), second);
  EXPECT_EQ(toolkit->tk_top_window(gfx::Point{60, 100}), first);
  EXPECT_EQ(toolkit->tk_top_window(gfx::Point{620, 20}), kMainWindow);
  EXPECT_EQ(toolkit->tk_top_window(), second);
  // Bringing the first forward shows its drawing again where the second lay.
  toolkit->tk_window_bring_forward(first);
  EXPECT_EQ(toolkit->surface().pixel(300, 200), 4);
  EXPECT_EQ(toolkit->tk_top_window(gfx::Point{300, 200}), first);
  toolkit->tk_window_hide(first);
  toolkit->tk_window_hide(second);
  EXPECT_EQ(toolkit->surface().save_rect(toolkit->surface().bounds()), desktop);
  EXPECT_EQ(toolkit->tk_top_window(gfx::Point{210, 160}), kMainWindow);
  EXPECT_EQ(last_line(*toolkit, "window"), "window\tclosed\t2\tSecond");
}

TEST(WindowTest, WindowsStayOnTheScreen) {
  auto toolkit = headless("drag 400 290 900 900\n");
  toolkit->tk_main_window_create(" Tessary ", nullptr);
  const std::vector<std::uint8_t> desktop = toolkit->surface().save_rect(toolkit->surface().bounds());
  const tk::WindowHandle handle = toolkit->tk_window_create("Fax Display", nullptr, 300, 200);
  toolkit->tk_window_show(handle, 500, 400);
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(340, 280, 300, 200));
  toolkit->tk_window_move();
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(340, 280, 300, 200));
  toolkit->tk_window_set_rect(handle, gfx::Rect::from_size(-100, -100, 300, 200));
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(0, 0, 300, 200));
  toolkit->tk_window_hide(handle);
  EXPECT_EQ(toolkit->surface().save_rect(toolkit->surface().bounds()), desktop);
}

TEST(WindowTest, UserMovesAndResizesTheCurrentWindow) {
  // Drag the title bar 40 right and 30 down; then resize by keys and by mouse.
  auto toolkit = headless("drag 150 60 190 90\nkey Right\nkey Down\nkey Enter\n"
                          "drag 300 300 260 250\nkey Escape\n");
  toolkit->tk_main_window_create(" Tessary ", nullptr);
  const tk::WindowHandle handle = toolkit->tk_window_create("Drawing", nullptr, 300, 200);
  toolkit->tk_window_min_size(handle, 80, 80);
  toolkit->tk_window_show(handle, 100, 50);
  toolkit->painter().fill(gfx::Rect::from_size(120, 100, 10, 10), 12);
  toolkit->tk_window_move();
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(140, 80, 300, 200));
  EXPECT_EQ(toolkit->surface().pixel(165, 135), 12);  // the content moved along
  toolkit->tk_window_resize();
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(140, 80, 308, 208));
  toolkit->tk_window_resize();
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(140, 80, 268, 158));
  // Escape gives the old size back; the minimum size holds.
  toolkit->tk_window_resize();
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(140, 80, 268, 158));
  toolkit->tk_window_set_rect(handle, gfx::Rect::from_size(10, 10, 20, 20));
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(10, 10, 80, 80));
}

TEST(WindowTest, RedrawControlsShowsARewrittenBarText) {
  auto toolkit = headless("");
  Menu bar({{"Control", 'C'}, {"Functions", 'F'}, {"Tables", 'T'}});
  const tk::WindowHandle handle = toolkit->tk_window_create("A100", &bar, 200, 200);
  toolkit->tk_window_show(handle, 10, 10);
  // Narrow titles, each three cells wide: "Fn" starts three cells after "Ct".
  for (int entry = 0; entry < 3; ++entry) bar.set_width_chars(entry, 3);
  bar.set_text(0, "Ct");
  bar.set_text(1, "Fn");
  bar.set_text(2, "Tb");
  toolkit->tk_redraw_controls();
  int ct = -1;
  int fn = -1;
  for (const gfx::TextRun& run : toolkit->surface().visible_text_runs()) {
    if (run.text == "Ct") ct = run.origin.x;
    if (run.text == "Fn") fn = run.origin.x;
  }
  ASSERT_GE(ct, 0);
  EXPECT_EQ(fn - ct, 3 * toolkit->tk_char_width());
}

TEST(WindowTest, MainMenuRunUnderACoveringWindowLeavesThatWindowIntact) {
  // A window moved over the main menu bar: the bar lights and drops a menu
  // while it runs, but afterwards the window above looks as it did.
  auto toolkit = headless("key Alt+F\nkey Escape\nkey Escape\n");
  Menu file({{"Load", 'L'}, {"Save", 'S'}});
  Menu bar({{"File ", 'F'}, {"Window ", 'W'}});
  toolkit->tk_menu_layout(file, MenuKind::pull_down);
  toolkit->tk_menu_attach(bar, 0, file);
  toolkit->tk_main_window_create(" Tessary ", &bar);
  const tk::WindowHandle handle = toolkit->tk_window_create("Record", nullptr, 400, 200);
  toolkit->tk_window_show(handle, 0, 0);
  toolkit->painter().fill(toolkit->tk_window_rect(handle, WindowPart::drawing_area), 4);
  const gfx::Rect outer = toolkit->tk_window_rect(handle, WindowPart::outer);
  const std::vector<std::uint8_t> before = toolkit->surface().save_rect(outer);
  EXPECT_EQ(tk::menu_bar_of(toolkit->tk_run_menu(bar).code), 15);
  EXPECT_EQ(toolkit->surface().save_rect(outer), before);
  // Raised again from under another window, it shows the same picture: the
  // bar was not kept in it.
  const WindowHandle other = toolkit->tk_window_create("Other", nullptr, 200, 200);
  toolkit->tk_window_show(other, 0, 0);
  toolkit->tk_window_bring_forward(handle);
  EXPECT_EQ(toolkit->surface().save_rect(outer), before);
}

}  // namespace
}  // namespace tessary::tk
