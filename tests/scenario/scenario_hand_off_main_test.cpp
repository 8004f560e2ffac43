// The hand-off in MAIN and DOS mode, end to end: the source list, the whole
// hand-off file, the check-out, the keystrokes for AutoCAD's main menu and
// the refusals.
#include <gtest/gtest.h>

#include "scenario/scenario_hand_off_fixture.h"

namespace tessary::scenario::hand_off {
namespace {

using HandOffMainScenario = HandOffScenario;

TEST_F(HandOffMainScenario, RightAfterStartUpTheRecordWindowIsPreselectedAndHandedOff) {
  const ScenarioResult result = run_to_end(
      std::string(kUseDrawing) + "key Enter\ntype Ready for review\nkey Enter\n", "MAIN");

  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 1u) << result.output();
  const std::vector<std::string> expected_list = {"list",
                                                  "Start AutoCAD with...",
                                                  "4",
                                                  "7",
                                                  " FVW N/A      ",
                                                  " DWG N/A      ",
                                                  " DWG N/A      ",
                                                  " DWG N/A      ",
                                                  " REC DM-100  "};
  EXPECT_EQ(lists[0], expected_list);
  EXPECT_TRUE(result.has_transcript_line("prompt\tComments:\tReady for review\tenter"));

  EXPECT_EQ(hand_off_file(), dm100_record_lines() + line("OLD") + line("C:\\D.3\\DM-100.DWG") +
                                 line("REPLACE QUIT") + line("Ready for review") +
                                 field_label_lines());
  expect_checked_out("DAM3", "DM-100", 2);
  // The task digit 2 (edit the existing drawing), the name without ".DWG"
  // and without the dot, in small letters: exactly the 12 that fit.
  EXPECT_EQ(scenario.read_file(kKeysFile).value_or("<none>"), "2\rc:\\d3\\dm-100\r");
  EXPECT_TRUE(result.events("form").empty());  // nothing was pending
}

TEST_F(HandOffMainScenario, ANewDrawingWithALongNameKeepsTwelveCharacters) {
  // The drawing last handed over, checked in since: the start is at P-101.
  scenario.write_file(kCheckoutFile, store::checkout_bytes("PUMPS", "P-101", -1, 3));
  const ScenarioResult result =
      run_to_end(std::string(kUseDrawing) + "key Enter\nkey Enter\n", "MAIN");

  const std::string file = hand_off_file();
  EXPECT_NE(file.find("\r\n-TS-\r\nNEW\r\nC:\\PLANS\\PUMPS\\P-101.DWG\r\nREPLACE QUIT\r\n\r\n"),
            std::string::npos)
      << file;
  expect_checked_out("PUMPS", "P-101", 3);
  // Task 1 begins a new drawing; of "c:\plans\pumps\p-101" the rest is lost.
  EXPECT_EQ(scenario.read_file(kKeysFile).value_or("<none>"), "1\rc:\\plans\\pum\r");
}

TEST_F(HandOffMainScenario, APendingCheckoutIsCheckedInBeforeTheNewCheckout) {
  constexpr std::int64_t kTwoHours = 2 * 3600;
  scenario.write_file(kCheckoutFile,
                      store::checkout_bytes("DAM3", "DM-200", store::now_seconds() - kTwoHours, 1));
  // No at start-up keeps it pending; the hand-off checks it in without
  // asking, with the note dialog (cancelled: the notes stay).
  const ScenarioResult result = run_to_end(
      std::string("key N\n") + kUseDrawing + "key Enter\ntype Done\nkey Enter\nkey Escape\n",
      "MAIN");

  ASSERT_EQ(result.events("alert").size(), 1u) << result.output();  // only the start-up question
  const auto forms = result.events("form");
  ASSERT_EQ(forms.size(), 1u) << result.output();
  EXPECT_EQ(forms[0][1], "Drawing Check-In");

  EXPECT_EQ(store::run_da_ruve(scenario, "export OFFICE"), 0);
  const std::string drawings = scenario.read_file("da-ruve.log").value_or("");
  // 1:02:03 before, two hours and the seconds of the run added.
  EXPECT_NE(drawings.find("DM-200,DAM3,Gate,3,2,"), std::string::npos) << drawings;
  EXPECT_EQ(time_log_drawings(), std::vector<std::string>{"DAM3    DM-200  "});
  // Started at the checked-out drawing, which is then handed over anew (its
  // file does not exist: task 1).
  expect_checked_out("DAM3", "DM-200", 1);
  EXPECT_EQ(scenario.read_file(kKeysFile).value_or("<none>"), "1\rc:\\d3\\dm-200\r");
}

TEST_F(HandOffMainScenario, TheFvEntryBeforeAnyImageHasNoRecord) {
  scenario.write_file(kKeysFile, "2\rstale\r");  // an earlier run's keystrokes
  const ScenarioResult result =
      run_to_end(std::string(kUseDrawing) + "key Home\nkey Enter\nkey Enter\n" + kQuit, "MAIN");
  EXPECT_TRUE(result.has_transcript_line("message\tWarning:\tNo record exists for this item."))
      << result.output();
  EXPECT_FALSE(scenario.exists(kHandOffFile));
  EXPECT_FALSE(scenario.exists(kCheckoutFile));
  EXPECT_EQ(scenario.read_file(kKeysFile).value_or("<none>"), "");  // Quit hands over nothing
}

TEST_F(HandOffMainScenario, TheProgramAbortHandsOverNoKeystrokes) {
  scenario.write_file(kKeysFile, "2\rstale\r");
  // A drawing database that cannot be opened ends through the abort.
  scenario.write_file("ST01.CFG", "DRWP: C:\\NOWHERE\r\n");
  const ScenarioResult result = scenario.run("key Enter\n", {"MAIN"});
  EXPECT_EQ(result.exit_code, 255) << result.output();  // the database error stop
  EXPECT_EQ(scenario.read_file(kKeysFile).value_or("<none>"), "");
}

TEST_F(HandOffMainScenario, EscapeInTheSourceListReturnsToTheMainLoop) {
  const ScenarioResult result =
      run_to_end(std::string(kUseDrawing) + "key Escape\n" + kQuit, "MAIN");
  EXPECT_EQ(result.events("list").size(), 1u);
  EXPECT_TRUE(result.events("prompt").empty());
  EXPECT_FALSE(scenario.exists(kHandOffFile));
  EXPECT_FALSE(scenario.exists(kCheckoutFile));
}

TEST_F(HandOffMainScenario, DosModeRefusesThroughTheMenuAndTheIcon) {
  // A 4 x 4 icon at the default place (600, 50).
  std::string icon =
      std::string("TICN") + '\x01' + '\0' + '\x01' + '\0' + '\x04' + '\0' + '\x04' + '\0';
  icon += std::string(16, '\x0C');
  scenario.write_file("ACAD.ICN", icon);
  // " Use drawing... " cannot be chosen: U does nothing, Escape closes the
  // pull-down and leaves the bar. Then the icon.
  const ScenarioResult result = run_to_end(
      std::string(kUseDrawing) + "key Escape\nkey Escape\nclick 601 51\nkey Enter\n" + kQuit,
      "DOS");
  const auto messages = result.events("message");
  ASSERT_EQ(messages.size(), 1u) << result.output();
  EXPECT_EQ(messages[0][1], "Warning:");
  EXPECT_EQ(messages[0][2], "Program started from DOS so this\\nfunction is not available.");
  EXPECT_TRUE(result.events("list").empty());
  EXPECT_FALSE(scenario.exists(kHandOffFile));
  EXPECT_FALSE(scenario.exists(kCheckoutFile));
}

}  // namespace
}  // namespace tessary::scenario::hand_off
