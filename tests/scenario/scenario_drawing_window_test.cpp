// Drawing windows end to end: the program opens drawings written by the
// project's own DWG writer into up to three windows, runs their menus,
// pop-up menu, pan and zoom, and reports what it drew in the transcript.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scenario/scenario_drawing_fixture.h"

namespace tessary::scenario {
namespace {

using drawings::kAcadView;
using drawings::kQuit;
using drawings::kRecordWindow;
using drawings::redraws;

// The transcript gives the extents with three decimals.
constexpr double kPrinted = 2e-3;

class DrawingWindowScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
    scenario.set_env("PM_STATION_ID", "ST01");
  }

  std::vector<std::string> window_lines(const ScenarioResult& result, const std::string& what) const {
    std::vector<std::string> lines;
    for (const auto& fields : result.events("window")) {
      if (fields.size() > 3 && fields[1] == what) {
        std::string line = fields[2] + " " + fields[3];
        for (std::size_t index = 4; index < fields.size(); ++index) line += " " + fields[index];
        lines.push_back(line);
      }
    }
    return lines;
  }

  // `text` as shown; the transcript writes a backslash as two.
  bool has_message(const ScenarioResult& result, const std::string& title, const std::string& text) const {
    std::string escaped;
    for (const char character : text) escaped += character == '\\' ? std::string("\\\\") : std::string(1, character);
    return result.has_transcript_line("message\t" + title + "\t" + escaped);
  }

  Scenario scenario;
};

TEST_F(DrawingWindowScenario, OpensAtTheStoredPlaceAndDrawsTheDrawing) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"});
  const ScenarioResult result =
      scenario.run(std::string(kRecordWindow) + kAcadView + "text open.txt\nshot open.png\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_EQ(window_lines(result, "shown"), (std::vector<std::string>{"1 Record 10 40", "2 A-1      300 170"}));
  const auto drawn = redraws(result);
  ASSERT_EQ(drawn.size(), 1u) << result.output();
  EXPECT_EQ(drawn[0].window, 2);
  const auto texts = scenario.screen_texts("open.txt");
  for (const char* title : {"Control", "Functions", "Tables"}) EXPECT_TRUE(Scenario::contains_text(texts, title)) << title;
}

TEST_F(DrawingWindowScenario, AFourthOpenIsRefusedAndAClosedSlotIsReused) {
  drawings::make_drawing_office(scenario, {"A-1", "A-2", "A-3", "A-4"}, {"A-1", "A-2", "A-3", "A-4"});
  const std::string open_and_leave = std::string(kAcadView) + "key Escape\n";
  const ScenarioResult result = scenario.run(
      std::string(kRecordWindow) + open_and_leave + "key N\n" + open_and_leave + "key N\n" + open_and_leave +
      "key N\n" + kAcadView + "key Enter\n"
      // Back in the main loop: the Window menu shows the three drawings.
      "key Escape\nkey Alt+W\ntext menu.txt\nkey Escape\nkey Escape\n"
      // Close drawing window 2 from its own menu, then open A-4 into it.
      "key Alt+W\nkey 2\nkey Alt+C\nkey C\n"
      "key Alt+W\nkey Alt+W\ntext closed.txt\nkey Escape\nkey Escape\n" +
      kRecordWindow + kAcadView + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(has_message(result, "Message:", "Out of windows. Please close a drawing.")) << result.output();
  const auto menu = scenario.screen_texts("menu.txt");
  for (const char* item : {" DWG A-1", " DWG A-2", " DWG A-3"}) {
    EXPECT_TRUE(std::any_of(menu.begin(), menu.end(), [&](const ScreenText& text) {
      return text.text.rfind(item, 0) == 0;
    })) << item;
  }
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("closed.txt"), " Not Available ")) << result.output();
  EXPECT_EQ(window_lines(result, "closed"), (std::vector<std::string>{"3 A-2     "}));
  // The slot's window comes back at its stored place with the new title.
  const auto shown = window_lines(result, "shown");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "3 A-4      280 150");
  EXPECT_EQ(window_lines(result, "created").size(), 5u) << "main, Record and three drawing windows";
}

TEST_F(DrawingWindowScenario, NarrowTitlesAndTheFullTitlesBackAfterResize) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"}, "A1: 300 170 200 200\r\n");
  std::string widen;
  for (int step = 0; step < 11; ++step) widen += "key Right\n";
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView + "text narrow.txt\n" +
                                             "key Alt+C\nkey R\n" + widen + "key Enter\ntext wide.txt\n" +
                                             "shot wide.png\nkey Escape\nkey Escape\n"
                                             "key Alt+F\nkey S\nkey Ctrl+Y\ntype SAVED.CFG\nkey Enter\n"
                                             "key Alt+E\nkey Q\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto narrow = scenario.screen_texts("narrow.txt");
  for (const char* title : {"Ct", "Fn", "Tb"}) EXPECT_TRUE(Scenario::contains_text(narrow, title)) << title;
  EXPECT_FALSE(Scenario::contains_text(narrow, "Functions"));
  const auto wide = scenario.screen_texts("wide.txt");
  for (const char* title : {"Control", "Functions", "Tables"}) EXPECT_TRUE(Scenario::contains_text(wide, title)) << title;
  // The resize refits and redraws; the new rectangle is the slot's.
  EXPECT_EQ(redraws(result).size(), 2u);
  const auto saved = scenario.read_file("SAVED.CFG");
  ASSERT_TRUE(saved.has_value()) << result.output();
  EXPECT_NE(saved->find("A1: 300 170 288 200\r\n"), std::string::npos) << *saved;
}

TEST_F(DrawingWindowScenario, MaximizedMoveKeepsTheRectangleAndCloseRestoresIt) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"});
  const ScenarioResult result = scenario.run(
      std::string(kRecordWindow) + kAcadView + "key Alt+C\nkey X\nshot max.png\ntext max.txt\n"
      "key Alt+C\nkey M\nkey Left\nkey Enter\n"
      "key Alt+C\nkey C\nkey Escape\n"
      "key Alt+F\nkey S\nkey Ctrl+Y\ntype SAVED.CFG\nkey Enter\n" + kRecordWindow + kAcadView + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto drawn = redraws(result);
  ASSERT_GE(drawn.size(), 3u) << result.output();
  // Maximized, the drawing area is the screen less the frame and the bars.
  EXPECT_GT(drawn[1].width, drawn[0].width);
  const auto saved = scenario.read_file("SAVED.CFG");
  ASSERT_TRUE(saved.has_value()) << result.output();
  EXPECT_NE(saved->find("A1: 300 170 300 300\r\n"), std::string::npos) << *saved;
  // Opened again at its normal size and place.
  const auto shown = window_lines(result, "shown");
  EXPECT_EQ(shown.back(), "2 A-1      300 170");
  EXPECT_NEAR(drawn.back().width, drawn[0].width, kPrinted);
}

TEST_F(DrawingWindowScenario, SetViewPointCancelStillRedrawsAndOkTurnsTheView) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"});
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView +
                                             "key Alt+F\nkey V\nshot vpoint.png\nkey Escape\n"
                                             "key Alt+F\nkey V\nkey Ctrl+Y\ntype 1\nkey Tab\nkey Ctrl+Y\ntype -1x\n"
                                             "key Tab\nkey Ctrl+Y\ntype one\nkey Alt+O\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto forms = result.events("form");
  ASSERT_EQ(forms.size(), 2u) << result.output();
  EXPECT_EQ(forms[0], (std::vector<std::string>{"form", "Set View Point", "-1", "   0.000", "   0.000", "   1.000",
                                                "OK", "Cancel"}));
  EXPECT_EQ(forms[1][2], "3");
  const auto drawn = redraws(result);
  ASSERT_EQ(drawn.size(), 3u) << "the first draw, after Cancel, after OK";
  EXPECT_NEAR(drawn[1].width, drawn[0].width, kPrinted);
  EXPECT_NEAR(drawn[1].xmin, drawn[0].xmin, kPrinted);
  // 1, -1, 0 (the text "one" is no number): the square seen from the side
  // along its diagonal is a line, so the extent differs.
  EXPECT_GT(std::abs(drawn[2].width - drawn[0].width) + std::abs(drawn[2].xmin - drawn[0].xmin), 1e-3);
}

TEST_F(DrawingWindowScenario, MissingAndUnreadableDrawingsLeaveTheSlotFree) {
  drawings::make_drawing_office(scenario, {"BAD", "MISSING", "ODD,C:\\PL*NS"}, {});
  scenario.write_file("PLANS/BAD.DWG", "AC1012 this is no drawing of ours");
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView + "key Enter\n" +
                                             "text empty.txt\nshot empty.png\nkey Enter\n" + "key N\n" + kAcadView +
                                             "key Enter\nkey N\n" + kAcadView + "key Enter\n" +
                                             "key Escape\nkey Alt+W\nkey 1\nkey Enter\nkey Alt+E\nkey Q\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(has_message(result, "ERROR", "Not A Displayable File Type")) << result.output();
  EXPECT_TRUE(has_message(result, "Warning:", "Display module init failed.")) << result.output();
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("empty.txt"), "No drawing loaded."));
  EXPECT_TRUE(has_message(result, "Warning:", "C:\\PLANS\\MISSING.DWG not found.")) << result.output();
  EXPECT_TRUE(has_message(result, "Warning:", "C:\\PL*NS\\ODD.DWG not found.")) << result.output();
  // Every slot stays free: the first window is not available.
  EXPECT_TRUE(has_message(result, "Message:", "Window not available.")) << result.output();
  EXPECT_TRUE(redraws(result).empty());
}

TEST_F(DrawingWindowScenario, PopUpMenuPanAndZoomWindowByMouseAndByKeyboard) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"});
  // Drawing area of window 2 at 300,170 300x300: 303..597 x 216..467.
  std::string crosshair;
  for (int step = 0; step < 4; ++step) crosshair += "key Right\nkey Down\n";
  const ScenarioResult result = scenario.run(
      std::string(kRecordWindow) + kAcadView +
      // 1: the pop-up's Extents.
      "rclick 450 340\nshot popup.png\nkey E\n"
      // 2: a pan dragged 40 pixels to the right.
      "key Alt+F\nkey P\ndrag 400 300 440 300\n"
      // 3: a zoom window dragged from 350,260 to 450,360, shot while dragging.
      "key Alt+F\nkey Z\npress 350 260\nmove 400 300\nmove 450 360\nshot band.png\nrelease 450 360\n"
      // 4: Z Last from the pop-up.
      "rclick 450 340\nkey L\n"
      // 5: a pan by the keyboard: 32 pixels right and down.
      "move 450 340\nkey Alt+F\nkey P\nkey Enter\n" + crosshair + "key Enter\n"
      // 6: a zoom window by two clicks.
      "key Alt+F\nkey Z\nclick 350 260\nclick 450 360\n"
      // A cancelled pan draws nothing.
      "key Alt+F\nkey P\nclick 400 300\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto drawn = redraws(result);
  ASSERT_EQ(drawn.size(), 7u) << result.output();
  const double per_pixel = drawn[1].width / 294.0;
  // The pan moved the drawing right: the view went left by 40 pixels.
  EXPECT_NEAR(drawn[2].xmin, drawn[1].xmin - 40 * per_pixel, per_pixel);
  EXPECT_NEAR(drawn[2].width, drawn[1].width, kPrinted);
  // The zoom window shows about 101 pixels' worth across.
  EXPECT_LT(drawn[3].width, drawn[2].width / 2);
  EXPECT_NEAR(drawn[4].xmin, drawn[2].xmin, kPrinted);
  EXPECT_NEAR(drawn[5].xmin, drawn[4].xmin - 32 * per_pixel, per_pixel);
  EXPECT_NEAR(drawn[5].ymin, drawn[4].ymin + 32 * per_pixel, per_pixel);
  EXPECT_NEAR(drawn[6].width, drawn[3].width, drawn[3].width * 0.05);
}

TEST_F(DrawingWindowScenario, WheelMiddleButtonAndPlusMinus) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"});
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView +
                                             "key +\nkey -\nwheel 400 300 1\nwheel 400 300 -1\n"
                                             "mdrag 450 340 450 300\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto drawn = redraws(result);
  ASSERT_EQ(drawn.size(), 6u) << result.output();
  EXPECT_NEAR(drawn[1].width, drawn[0].width / 2, kPrinted);
  EXPECT_NEAR(drawn[2].width, drawn[0].width, kPrinted);
  EXPECT_NEAR(drawn[3].width, drawn[2].width / 1.25, kPrinted);
  // The point under the cursor stays put: zooming back restores the view.
  EXPECT_NEAR(drawn[4].xmin, drawn[2].xmin, kPrinted);
  EXPECT_NEAR(drawn[4].ymin, drawn[2].ymin, kPrinted);
  // Dragged 40 pixels up: the view moves down by as much.
  const double per_pixel = drawn[4].width / 294.0;
  EXPECT_NEAR(drawn[5].ymin, drawn[4].ymin - 40 * per_pixel, per_pixel);
}

TEST_F(DrawingWindowScenario, APressOutsideEndsTheLoopAndTheWindowMenuResumesTheView) {
  drawings::make_drawing_office(scenario, {"A-1", "A-2"}, {"A-1"});
  const ScenarioResult result = scenario.run(
      std::string(kRecordWindow) + kAcadView + "key +\n"
      // A click on the Record window: its loop runs; Next moves on.
      "click 100 200\nkey N\nkey Escape\n"
      // The Window menu's pick resumes the drawing with its view: Zoom Last
      // goes back to the first view.
      "key Alt+W\nkey 1\nkey Alt+F\nkey L\n"
      // A click into the drawing window from the main loop resumes it too.
      "key Escape\nclick 450 400\nkey +\nkey Escape\nmove 630 470\nkey Alt+E\nkey Q\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto drawn = redraws(result);
  ASSERT_EQ(drawn.size(), 4u) << result.output();
  EXPECT_NEAR(drawn[2].width, drawn[0].width, kPrinted);
  EXPECT_NEAR(drawn[2].xmin, drawn[0].xmin, kPrinted);
  EXPECT_NEAR(drawn[3].width, drawn[0].width / 2, kPrinted);
  // The window keeps the record it was opened from.
  EXPECT_EQ(window_lines(result, "created").size(), 3u);
}

TEST_F(DrawingWindowScenario, HelpPlotAndQuitWithOpenWindows) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"});
  // The pop-up "Plot" and the Control menu's " Plot..." both ask for the
  // plot file; cancelled here.
  const ScenarioResult result =
      scenario.run(std::string(kRecordWindow) + kAcadView + "rclick 450 340\nkey O\nkey Escape\n" +
                   "key Alt+C\nkey P\nkey Escape\nkey F1\nkey Enter\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_EQ(result.events("message").size(), 1u) << result.output();
  EXPECT_TRUE(has_message(result, "Help", "Help not available.")) << result.output();
  std::size_t plot_forms = 0;
  for (const auto& fields : result.events("form")) plot_forms += fields.size() > 1 && fields[1] == "Plot to File";
  EXPECT_EQ(plot_forms, 2u) << result.output();
  EXPECT_TRUE(result.has_transcript_line("exit\t0\tThank you for using Tessary."));
}


TEST_F(DrawingWindowScenario, DisplayPreferencesOkWritesTheFlagsAndThePathCancelChangesNothing) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"}, "TFPT: C:\\FONTS\r\n");
  const ScenarioResult result = scenario.run(
      std::string(kRecordWindow) + "key Alt+V\nkey P\nkey Space\nkey Escape\n"
      "key Alt+V\nkey P\nkey Tab\nkey Ctrl+Y\ntype C:\\ACAD\\FONTS\nkey Alt+R\nkey Alt+F\nkey Alt+O\n"
      "key Alt+V\nkey P\nkey Escape\n" + kAcadView + "key Enter\nkey Enter\nkey Escape\n"
      "key Alt+F\nkey S\nkey Ctrl+Y\ntype SAVED.CFG\nkey Enter\nkey Alt+E\nkey Q\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto forms = result.events("form");
  ASSERT_EQ(forms.size(), 3u) << result.output();
  EXPECT_EQ(forms[0], (std::vector<std::string>{"form", "Display Preferences", "-1", "[X]", "C:\\\\FONTS", "[ ]",
                                                "[ ]", "[ ]", "[X]", "OK", "Cancel"}));
  // Cancelled: the next opening shows the flags as they were.
  EXPECT_EQ(forms[1][3], "[ ]");
  EXPECT_EQ(forms[1][4], "C:\\\\ACAD\\\\FONTS");
  EXPECT_EQ(forms[2], (std::vector<std::string>{"form", "Display Preferences", "-1", "[ ]", "C:\\\\ACAD\\\\FONTS",
                                                "[ ]", "[X]", "[ ]", "[ ]", "OK", "Cancel"}));
  // "Allow Release 11" off: the writer's AC1009 drawing is refused.
  EXPECT_TRUE(has_message(result, "Warning:", "Display module init failed.")) << result.output();
  const auto saved = scenario.read_file("SAVED.CFG");
  ASSERT_TRUE(saved.has_value()) << result.output();
  EXPECT_NE(saved->find("TFPT: C:\\ACAD\\FONTS\r\n"), std::string::npos) << *saved;
}

TEST_F(DrawingWindowScenario, AWindowResizedToItsMinimumStillDraws) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"});
  std::string shrink;
  for (int step = 0; step < 40; ++step) shrink += "key Left\nkey Up\n";
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView + "key Alt+C\nkey R\n" + shrink +
                                             "key Enter\nshot smallest.png\nkey +\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto drawn = redraws(result);
  ASSERT_EQ(drawn.size(), 3u) << result.output();
  // Refitted about the same centre to the small area's proportions.
  EXPECT_NEAR(drawn[1].xmin + drawn[1].width / 2, drawn[0].xmin + drawn[0].width / 2, kPrinted);
  EXPECT_NEAR(drawn[1].ymin + drawn[1].height / 2, drawn[0].ymin + drawn[0].height / 2, kPrinted);
  EXPECT_NEAR(drawn[2].width, drawn[1].width / 2, kPrinted);
}

TEST_F(DrawingWindowScenario, LoadConfigWithOpenWindowsForgetsThemAndOpensAgain) {
  drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"});
  scenario.write_file("OTHER.CFG", "RECW: 10 40\r\nDRWP: C:\\OFFICE\r\nA1: 20 60 320 240\r\n");
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView +
                                             "key Escape\nkey Escape\nkey Alt+F\nkey L\nkey Ctrl+Y\ntype OTHER.CFG\n"
                                             "key Enter\nkey Alt+W\nkey 1\nkey Enter\n" +
                                             kRecordWindow + kAcadView + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(has_message(result, "Message:", "Window not available.")) << result.output();
  const auto shown = window_lines(result, "shown");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().substr(shown.back().size() - 5), "20 60") << shown.back();
  EXPECT_EQ(redraws(result).size(), 2u);
}


TEST_F(DrawingWindowScenario, TheHandOffTakesADrawingWindowsOwnRecord) {
  drawings::make_drawing_office(scenario, {"A-1", "A-2"}, {"A-1"});
  // A-1 opened, then the Record window moves on to A-2; the hand-off list
  // starts at the Record window (topmost) and goes up to drawing window 1.
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView +
                                                 "key Escape\nkey N\nkey Escape\nkey Alt+E\nkey U\n"
                                                 "key Up\nkey Up\nkey Up\nkey Enter\nkey R\ntype Swap\nkey Enter\n",
                                             {"ACAD"});
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 1u) << result.output();
  EXPECT_EQ(lists[0][5], " DWG A-1     ");
  EXPECT_EQ(lists[0][8], " REC A-2     ");
  const auto file = scenario.read_file("ST01.SCR");
  ASSERT_TRUE(file.has_value()) << result.output();
  EXPECT_EQ(file->substr(0, 4), "A-1 ") << *file;
}

}  // namespace
}  // namespace tessary::scenario
