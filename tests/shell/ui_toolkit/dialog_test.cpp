// Prompts, message boxes, button boxes, boxes that restore what they covered,
// progress and notice boxes.
#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::headless;
using testing::last_line;

TEST(PromptTest, EnterAndEscapeBothKeepTheEdit) {
  struct Case {
    const char* script;
    const char* start;
    int result;
    const char* text;
  };
  const Case cases[] = {
      {"type A100\nkey Enter\n", "", 1, "A100"},
      {"type A100\nkey Escape\n", "", 0, "A100"},
      {"key Backspace\ntype X\nkey Escape\n", "OLD.CFG", 0, "OLD.CFX"},
      {"type 123456789\nkey Enter\n", "", 1, "12345678"},
      {"key Ctrl+Y\ntype NEW\nkey Enter\n", "OLD", 1, "NEW"},
  };
  for (const Case& test : cases) {
    auto toolkit = headless(test.script);
    std::string buffer = test.start;
    EXPECT_EQ(toolkit->tk_prompt(kCentred, kCentred, "Please supply the drawing name ", buffer, 8),
              test.result)
        << test.script;
    EXPECT_EQ(buffer, test.text) << test.script;
    EXPECT_EQ(last_line(*toolkit, "prompt"), std::string("prompt\tPlease supply the drawing name \t") +
                                                 test.text + (test.result == 1 ? "\tenter" : "\tescape"));
  }
}

TEST(MessageTest, OneOkayButtonAndTheTranscript) {
  for (const char* script : {"key Enter\n", "key Escape\n", "key o\n", "click 5 5\nkey Space\n"}) {
    auto toolkit = headless(script);
    const std::vector<std::uint8_t> before = toolkit->surface().save_rect(toolkit->surface().bounds());
    toolkit->tk_message(kCentred, kCentred, "Warning:", "Invalid drawing name.\n Record not entered.");
    EXPECT_EQ(toolkit->surface().save_rect(toolkit->surface().bounds()), before) << script;
    EXPECT_EQ(last_line(*toolkit, "message"), "message\tWarning:\tInvalid drawing name.\\n Record not entered.");
  }
}

TEST(ButtonBoxTest, AnswersByHotKeyFocusAndEscape) {
  const std::vector<BoxButton> buttons{{"Replace", 'R'}, {" Block ", 'B'}, {" Xref  ", 'X'}, {"Cancel ", 'C'}};
  const std::pair<const char*, int> cases[] = {
      {"key b\n", 1}, {"key Alt+X\n", 2}, {"key Enter\n", 0}, {"key Tab\nkey Tab\nkey Enter\n", 2},
      {"key Escape\n", -1}, {"click 2 470\n", -1}, {"key Shift+Tab\nkey Space\n", 3}};
  for (const auto& [script, answer] : cases) {
    auto toolkit = headless(script);
    EXPECT_EQ(toolkit->tk_button_box("Method Selection            ",
                                     {"You are about to return to the AutoCAD editor with ", "A100"},
                                     buttons, 10, 20),
              answer)
        << script;
  }
}

TEST(BoxTest, CentredBoxRestoresThePixelsItCovered) {
  auto toolkit = headless("");
  gfx::ScreenSurface& surface = toolkit->surface();
  // A pattern under the box, so that a wrong restore shows.
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) surface.put_pixel_raw(x, y, static_cast<std::uint8_t>((x * 7 + y) % 16));
  }
  const std::vector<std::uint8_t> before = surface.save_rect(surface.bounds());
  Box welcome("Tessary  V1.1.0", 540, 270);
  welcome.set_text("                Welcome to Tessary");
  toolkit->tk_box_open(welcome, kCentred, kCentred);
  EXPECT_EQ(welcome.rect(), gfx::Rect::from_size(50, 105, 540, 270));
  EXPECT_NE(surface.save_rect(surface.bounds()), before);
  toolkit->tk_box_close(welcome);
  EXPECT_EQ(surface.save_rect(surface.bounds()), before);

  Box placed("Placed", 200, 100);
  toolkit->tk_box_open(placed, 50, kCentred);
  EXPECT_EQ(placed.rect(), gfx::Rect::from_size(50, 190, 200, 100));
  // Destroying an open box closes it.
  { Box scoped("Scoped", 100, 60); toolkit->tk_box_open(scoped, 600, 450); EXPECT_EQ(scoped.rect().right, 640); }
  toolkit->tk_box_close(placed);
  EXPECT_EQ(surface.save_rect(surface.bounds()), before);
}

TEST(ProgressTest, BarValueAndTranscript) {
  auto toolkit = headless("");
  ProgressBox box("Searching database...", "% Complete:0:100", {"Press a key or click the mouse to abort."});
  EXPECT_EQ(box.bar_label(), "% Complete");
  toolkit->tk_box_open(box, kCentred, kCentred);
  toolkit->tk_progress_set(box, 5);
  toolkit->tk_progress_set(box, 5);
  toolkit->tk_progress_set(box, 250);
  EXPECT_EQ(box.value(), 100);
  toolkit->tk_box_close(box);
  const std::vector<std::string> expected{
      "progress\tSearching database...\topen", "progress\tSearching database...\t5",
      "progress\tSearching database...\t100", "progress\tSearching database...\tclose"};
  EXPECT_EQ(toolkit->transcript().lines(), expected);
}

TEST(NoticeTest, NoticesStackAndRestore) {
  auto toolkit = headless("");
  const std::vector<std::uint8_t> before = toolkit->surface().save_rect(toolkit->surface().bounds());
  toolkit->tk_notice_open(kCentred, kCentred, "Working");
  toolkit->tk_notice_open(10, 10, "Second");
  toolkit->tk_notice_close();
  toolkit->tk_notice_close();
  toolkit->tk_notice_close();  // nothing left: no effect
  EXPECT_EQ(toolkit->surface().save_rect(toolkit->surface().bounds()), before);
  const std::vector<std::string> expected{"notice\topen\tWorking", "notice\topen\tSecond",
                                          "notice\tclose\tSecond", "notice\tclose\tWorking"};
  EXPECT_EQ(toolkit->transcript().lines(), expected);
}

TEST(InputTest, MovesAndReleasesDoNotCountAsPending) {
  auto toolkit = headless("move 10 10\ndrag 10 10 50 50\n");
  EXPECT_TRUE(toolkit->tk_input_pending());  // the press of the drag
  toolkit->tk_take_input();
  EXPECT_FALSE(toolkit->tk_input_pending());  // its moves and release
  EXPECT_EQ(toolkit->tk_mouse_state().position, (gfx::Point{50, 50}));
}

TEST(InputTest, MenuChoiceByClickLeavesNoHeldButton) {
  // Control > Move chosen with the mouse: the move waits for a new press
  // instead of ending at the release of the choosing click.
  auto toolkit = headless("click 20 30\nclick 30 55\ndrag 200 200 210 220\n");
  Menu bar({{"Control", 'C'}});
  Menu control({{"Move", 'M'}});
  toolkit->tk_menu_attach(bar, 0, control);
  const tk::WindowHandle handle = toolkit->tk_window_create("Record", &bar, 300, 200);
  toolkit->tk_window_show(handle, 0, 0);
  EXPECT_EQ(toolkit->tk_run_menu(bar).code, menu_code(0, 0));
  EXPECT_EQ(toolkit->tk_mouse_state().buttons, 0u);
  toolkit->tk_window_move();
  EXPECT_EQ(toolkit->tk_window_rect(handle, WindowPart::outer), gfx::Rect::from_size(10, 20, 300, 200));
}

TEST(InputTest, PendingAndTakeForAbortPolling) {
  auto toolkit = headless("key a\nkey b\n");
  EXPECT_TRUE(toolkit->tk_input_pending());
  toolkit->tk_take_input();
  EXPECT_TRUE(toolkit->tk_input_pending());
  toolkit->tk_take_input();
  EXPECT_FALSE(toolkit->tk_input_pending());
  EXPECT_EQ(toolkit->tk_last_input().kind, kInputKeystroke);
  EXPECT_EQ(toolkit->tk_last_input().code, 'b');
}

}  // namespace
}  // namespace tessary::tk
