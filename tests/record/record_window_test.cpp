#include "record/record_window.h"

#include <gtest/gtest.h>

#include <deque>

#include "db/store_fixture.h"
#include "shell/ui_toolkit/toolkit_fixture.h"

namespace tessary::record {
namespace {

using db::testing::DrawingRow;
using db::testing::StoreRig;
using db::testing::TempOffice;

// Index order: BRIDGE B100 (2), BRIDGE B200 (1), DAM D100 (3).
const std::vector<DrawingRow> kDrawings = {
    {"BRIDGE", "B200", "Second sheet"},
    {"BRIDGE", "B100", "First sheet"},
    {"DAM", "D100", "Dam plan"},
};

class RecordWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    office.create(kDrawings, {{"BRIDGE"}, {"DAM"}});
    rig.settings.heading_colour = 15;
    rig.settings.data_colour = 10;
  }

  // A window over a toolkit that plays `script`; created at once.
  void start(const std::string& script) {
    toolkit = tk::testing::headless(script);
    window = std::make_unique<RecordWindow>(*toolkit, rig.settings, slots, rig.store);
    ASSERT_TRUE(window->create());
  }
  void run_window() {
    try {
      window->run();
    } catch (const tk::testing::ProgramEnded&) {
      FAIL() << "the script ran out inside the Record window's loop";
    }
  }

  bool on_screen(const std::string& text) const {
    for (const gfx::TextRun& run : toolkit->surface().visible_text_runs()) {
      if (run.text == text) return true;
    }
    return false;
  }
  std::string listing() const {
    std::string texts;
    for (const gfx::TextRun& run : toolkit->surface().visible_text_runs()) texts += "[" + run.text + "] ";
    return texts;
  }

  TempOffice office;
  StoreRig rig{office};
  shell::WindowSlotTable slots;
  std::unique_ptr<tk::Toolkit> toolkit;
  std::unique_ptr<RecordWindow> window;
};

TEST_F(RecordWindowTest, CreationShowsTheFirstRecordWithLabelsAndThumbnailBand) {
  start("");
  EXPECT_EQ(slots.record_window, window->handle());
  EXPECT_EQ(window->last_shown_record(), 2);
  for (const char* text : {"DWG File : ", " B100    ", "Project  : ", " BRIDGE  ", "Lookup Name     :",
                           "Total Time      :", "      0:00:00 ", "Description     :",
                           "Drawing Path    :", "Fast Raster", "Not Available."}) {
    EXPECT_TRUE(on_screen(text)) << text << listing();
  }
  const gfx::Rect outer = toolkit->tk_window_rect(window->handle(), tk::WindowPart::outer);
  EXPECT_EQ(outer.width(), kRecordWindowWidthPx);
  EXPECT_EQ(outer.height(), kRecordWindowHeightPx);
  EXPECT_EQ(outer.left, rig.settings.record_window.x);
  EXPECT_EQ(outer.top, rig.settings.record_window.y);
}

TEST_F(RecordWindowTest, LabelsInTheBackgroundColourAreDrawnReadable) {
  rig.settings.heading_colour = 0;  // no "HC" in the configuration
  start("");
  for (const gfx::TextRun& run : toolkit->surface().visible_text_runs()) {
    if (run.text == "Lookup Name     :") EXPECT_NE(run.colour, 0);
  }
  EXPECT_TRUE(on_screen("Lookup Name     :")) << listing();
  EXPECT_EQ(rig.settings.heading_colour, 0);
}

TEST_F(RecordWindowTest, NextAndPreviousStepAndEscapeLeaves) {
  start("key N\nkey N\nkey N\nkey P\nkey Escape\n");
  run_window();
  EXPECT_EQ(rig.store.current_record_number(), 1);
  EXPECT_EQ(window->last_shown_record(), 1);
  EXPECT_TRUE(on_screen(" B200    ")) << listing();
  EXPECT_FALSE(on_screen(" D100    "));
}

TEST_F(RecordWindowTest, FastViewSwitchRewritesItsItemAndDropsTheBand) {
  start("key C\nkey F\nkey Escape\n");
  run_window();
  EXPECT_FALSE(window->fast_view_on());
  EXPECT_EQ(window->menus().control.item(2).text, "FVW Off");
  EXPECT_FALSE(on_screen("Fast Raster"));
  EXPECT_TRUE(on_screen(" B100    ")) << listing();
}

TEST_F(RecordWindowTest, ResizeSwitchRewritesItsItem) {
  start("key V\nkey R\nkey Escape\n");
  run_window();
  EXPECT_FALSE(window->resize_on());
  EXPECT_EQ(window->menus().view.item(2).text, " Resize Off ");
  window->set_resize_on(true);
  EXPECT_EQ(window->menus().view.item(2).text, " Resize On  ");
}

TEST_F(RecordWindowTest, DeleteAndInfoGoToTheStore) {
  start("key D\nkey I\nkey D\nkey D\nkey Escape\n");
  run_window();
  EXPECT_EQ(rig.store.current_record_number(), 1);
  EXPECT_TRUE(on_screen(" B200    ")) << listing();
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0].title, "Information:");
  EXPECT_EQ(rig.messages.shown[0].text.substr(0, 37), "File : C:\\OFFICE\n Contains 3 records.");
}

TEST_F(RecordWindowTest, ActionsNotWiredAnswerMenuChoiceInvalid) {
  start("key S\nkey S\nkey Enter\nkey Escape\n");
  run_window();
  EXPECT_EQ(tk::testing::last_line(*toolkit, "message"), "message\tMessage:\tMenu choice invalid.");
}

TEST_F(RecordWindowTest, DrawingViewTakesTheFirstFreeSlotOrSaysOutOfWindows) {
  std::vector<int> opened;
  RecordWindowActions actions;
  actions.open_drawing = [&](int slot) { opened.push_back(slot); };
  start("key V\nkey A\nkey V\nkey A\nkey Enter\nkey Escape\n");
  window->set_actions(actions);
  slots.drawing_slot_states = {0, shell::kEmptySlot, shell::kEmptySlot};
  // The first view fills slot 1; the second finds every slot taken.
  actions.open_drawing = [&](int slot) {
    opened.push_back(slot);
    slots.drawing_slot_states = {0, 0, 0};
  };
  window->set_actions(actions);
  run_window();
  EXPECT_EQ(opened, (std::vector<int>{1}));
  EXPECT_EQ(slots.drawing_menu_texts[1], " DWG B100    ");
  EXPECT_EQ(slots.source_title(shell::SourceTitle::drawing2), " DWG B100    ");
  EXPECT_EQ(slots.drawing_menu_texts[2], " Not Available 3");
  EXPECT_EQ(tk::testing::last_line(*toolkit, "message"),
            "message\tMessage:\tOut of windows. Please close a drawing.");
}

TEST_F(RecordWindowTest, SearchProjectAsksAgainForAnEmptyProjectThenGoesToTheCurrentOne) {
  std::deque<int> results = {3, -1};
  RecordWindowActions actions;
  actions.select_project = [&] {
    rig.projects.current.name = "DAM     ";
    const int result = results.front();
    results.pop_front();
    return result;
  };
  start("key S\nkey P\nkey Enter\nkey Escape\n");
  window->set_actions(actions);
  run_window();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(tk::testing::last_line(*toolkit, "message"),
            "message\tWarning:\tProject is empty.  Please Select another.");
  EXPECT_EQ(rig.store.current_record_number(), 3);
  EXPECT_TRUE(on_screen(" D100    ")) << listing();
}

TEST_F(RecordWindowTest, ListChoiceIsReadAndShown) {
  RecordWindowActions actions;
  ListMode seen_mode = ListMode::soft;
  actions.results_list = [&](ListMode mode, std::int32_t current) {
    seen_mode = mode;
    EXPECT_EQ(current, 2);
    return 3;
  };
  start("key S\nkey L\nkey Escape\n");
  window->set_actions(actions);
  run_window();
  EXPECT_EQ(seen_mode, ListMode::hard);
  EXPECT_EQ(rig.store.current_record_number(), 3);
  EXPECT_TRUE(on_screen(" D100    ")) << listing();
}

TEST_F(RecordWindowTest, ReadableWalletIsDrawnInsteadOfNotAvailable) {
  std::string checked;
  gfx::Point corner{};
  RecordWindowActions actions;
  actions.check_fast_view = [&](const std::string& file) {
    checked = file;
    return 0;
  };
  actions.draw_fast_view = [&](const std::string&, gfx::Point at) { corner = at; };
  start("key C\nkey D\nkey Escape\n");
  window->set_actions(actions);
  run_window();
  EXPECT_EQ(checked, "C:\\PLANS\\B100.FV0");
  const gfx::Rect content = toolkit->tk_window_rect(window->handle(), tk::WindowPart::drawing_area);
  EXPECT_EQ(corner.x, content.right - 160);
  EXPECT_EQ(corner.y, content.top + 30);
  EXPECT_FALSE(on_screen("Not Available."));
}

TEST_F(RecordWindowTest, TitleBarClickMovesAndKeepsTheLoopAClickElsewhereLeaves) {
  // The window stands at (10, 40); its title bar is its top strip.
  start("click 200 45\nkey Enter\nkey N\nclick 630 470\n");
  const gfx::Rect title_bar = toolkit->tk_window_rect(window->handle(), tk::WindowPart::title_bar);
  ASSERT_TRUE(title_bar.contains({200, 45})) << title_bar.top << " " << title_bar.bottom;
  ASSERT_EQ(toolkit->tk_top_window(gfx::Point{630, 470}), tk::kMainWindow);
  run_window();  // returns after the click on the desktop, without Escape
  EXPECT_EQ(rig.store.current_record_number(), 1);  // Next ran after the move
}

}  // namespace
}  // namespace tessary::record
