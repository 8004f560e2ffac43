// The hand-off in ACAD mode, end to end: Method Selection, the method line,
// the Replace question, the check-out only on Replace, and Cancel.
#include <gtest/gtest.h>

#include "scenario/scenario_hand_off_fixture.h"

namespace tessary::scenario::hand_off {
namespace {

using HandOffAcadScenario = HandOffScenario;

// The source list opens on the Record window's entry, so a bare Enter hands off the record shown
// there.
constexpr char kConfirmRecord[] = "key Enter\n";

// The part of the hand-off file that is already written when the method is asked for. Replace adds
// its lines after it, while Cancel leaves the file at exactly this content.
std::string dm100_head() {
  return dm100_record_lines() + line("OLD") + line("C:\\D.3\\DM-100.DWG");
}

// With no check-out file there is no drawing to save, so the question is skipped and the method
// line is the single word REPLACEQUIT. Once the question has been asked, the line has two words,
// as the next test shows.
TEST_F(HandOffAcadScenario, ReplaceWithoutACheckoutJoinsReplaceAndQuit) {
  const ScenarioResult result = run_to_end(
      std::string(kUseDrawing) + kConfirmRecord + "text method.txt\nkey R\ntype Swap\nkey Enter\n",
      "ACAD");

  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 1u) << result.output();
  EXPECT_EQ(lists[0][1], "Return to AutoCAD with...");
  const auto methods = result.events("method");
  ASSERT_EQ(methods.size(), 1u) << result.output();
  // Compared field by field, trailing blanks included. The third field is the answer given, not
  // text of the box.
  const std::vector<std::string> expected_method = {
      "method",
      "Method Selection            ",
      "replace",
      "You are about to return to the AutoCAD editor with ",
      "DM-100  ",
      "Do you want to REPLACE the current AutoCAD drawing, ",
      "use this drawing as a BLOCK or an XREF (ACAD v11) ? "};
  EXPECT_EQ(methods[0], expected_method);
  // The box opens at (10, 20), not centred.
  bool placed = false;
  // Finds the first message line on the dumped screen and accepts a small margin from the box's
  // corner at (10, 20) for frame and title. If the text isn't found, placed stays false and the
  // test fails.
  for (const ScreenText& text : scenario.screen_texts("method.txt")) {
    if (text.text != expected_method[3]) continue;
    placed = text.x > 10 && text.x < 40 && text.y > 20 && text.y < 80;
  }
  EXPECT_TRUE(placed);
  EXPECT_TRUE(result.events("alert").empty());  // nothing to save

  // Compares the whole file, so an extra or missing line fails too. "Swap" is the text typed at
  // the prompt after the method.
  EXPECT_EQ(hand_off_file(),
            dm100_head() + line("REPLACEQUIT") + line("Swap") + field_label_lines());
  expect_checked_out("DAM3", "DM-100", 2);
  EXPECT_EQ(scenario.read_file(kKeysFile).value_or("<none>"), "");  // no keys in ACAD mode
}

// Escape counts as No for the method line, although the transcript records it as its own answer.
// The cases share one scenario, so the check-out is written again before each run; the run before
// has replaced it.
TEST_F(HandOffAcadScenario, ReplaceWithACheckoutAsksWhetherToSave) {
  struct Case {
    const char* answer;
    const char* answer_word;
    const char* method_line;
  };
  for (const Case& test :
       {Case{"key Y", "yes", "REPLACE SAVE"}, Case{"key N", "no", "REPLACE QUIT"},
        Case{"key Escape", "escape", "REPLACE QUIT"}}) {
    SCOPED_TRACE(test.answer);
    // AutoCAD has P-101 open (handed over before, checked in since); the
    // start is at it, and it is handed over again.
    scenario.write_file(kCheckoutFile, store::checkout_bytes("PUMPS", "P-101", -1, 3));
    const ScenarioResult result = run_to_end(
        std::string(kUseDrawing) + kConfirmRecord + "key R\n" + test.answer + "\nkey Enter\n",
        "ACAD");
    const auto alerts = result.events("alert");
    ASSERT_EQ(alerts.size(), 1u) << result.output();
    // The name is padded to eight characters inside the sentence: P-101, three blanks, then the
    // blank before "in".
    const std::vector<std::string> expected_alert = {
        "alert", "You are about to replace drawing P-101    in",
        "AutoCAD.  Save changes to this drawing ?", test.answer_word};
    EXPECT_EQ(alerts[0], expected_alert);
    const std::string file = hand_off_file();
    // Nothing is typed at the prompt this time, so an empty line stands between the method line
    // and the field labels. The leading line break makes NEW match as a whole line.
    EXPECT_NE(file.find("\r\nNEW\r\nC:\\PLANS\\PUMPS\\P-101.DWG\r\n" + line(test.method_line) +
                        "\r\n" + field_label_lines()),
              std::string::npos)
        << file;
    expect_checked_out("PUMPS", "P-101", 3);
  }
}

// Only Replace changes which drawing is checked out. The existing check-out of DM-200 must come
// through byte for byte, and no question about saving may appear.
TEST_F(HandOffAcadScenario, BlockAndXrefLeaveTheCheckoutAlone) {
  struct Case {
    const char* key;
    const char* method_line;
  };
  for (const Case& test : {Case{"key B", "BLOCK"}, Case{"key X", "XREF"}}) {
    SCOPED_TRACE(test.method_line);
    const std::string checkout = store::checkout_bytes("DAM3", "DM-200", -1, 1);
    scenario.write_file(kCheckoutFile, checkout);
    // Through the icon this time, at the default place (600, 50).
    std::string icon =
        std::string("TICN") + '\x01' + '\0' + '\x01' + '\0' + '\x04' + '\0' + '\x04' + '\0';
    // The icon is built by appending single characters, because zero bytes inside one literal
    // would end the string early. The click at (601, 51) lands just inside its corner.
    scenario.write_file("ACAD.ICN", icon + std::string(16, '\x0C'));
    const ScenarioResult result = run_to_end(
        std::string("click 601 51\n") + kConfirmRecord + test.key + "\ntype As part\nkey Enter\n",
        "ACAD");
    EXPECT_EQ(result.events("list").size(), 1u) << result.output();
    EXPECT_TRUE(result.events("alert").empty());
    const std::string file = hand_off_file();
    // Started at DM-200, the drawing last handed over.
    EXPECT_EQ(file.substr(0, 10), "DM-200  \r\n") << file;
    EXPECT_NE(file.find("\r\nC:\\D.3\\DM-200.DWG\r\n" + line(test.method_line) + line("As part") +
                        field_label_lines()),
              std::string::npos)
        << file;
    // The labels must be the last thing in the file: their position plus their length equals its
    // size.
    EXPECT_EQ(file.size(), file.find(field_label_lines()) + field_label_lines().size());
    EXPECT_EQ(scenario.read_file(kCheckoutFile).value_or(""), checkout);
  }
}

TEST_F(HandOffAcadScenario, CancelLeavesThePartialFileUntilQuit) {
  // The program goes on after Cancel: here the script ends in the main loop.
  const ScenarioResult cancelled =
      scenario.run(std::string(kUseDrawing) + kConfirmRecord + "key C\n", {"ACAD"});
  // run is used directly because the script stops without quitting, which lets the partial file be
  // looked at before the program's exit can delete it.
  EXPECT_EQ(cancelled.events("method").size(), 1u) << cancelled.output();
  EXPECT_TRUE(cancelled.events("prompt").empty());
  EXPECT_FALSE(cancelled.has_transcript_line("exit\t0\tThank you for using Tessary."));
  // Cancel comes after the head was written and before any method line, so the file holds the head
  // alone. No check-out is made either.
  EXPECT_EQ(hand_off_file(), dm100_head());
  EXPECT_FALSE(scenario.exists(kCheckoutFile));
}

TEST_F(HandOffAcadScenario, QuitAfterCancelDeletesThePartialFile) {
  const ScenarioResult result =
      run_to_end(std::string(kUseDrawing) + kConfirmRecord + "key C\n" + kQuit, "ACAD");
  // Proves that the method box was reached, so a hand-off file had been started and its absence
  // below means that it was deleted.
  EXPECT_EQ(result.events("method").size(), 1u) << result.output();
  EXPECT_FALSE(scenario.exists(kHandOffFile));
  EXPECT_FALSE(scenario.exists(kCheckoutFile));
}

}  // namespace
}  // namespace tessary::scenario::hand_off
