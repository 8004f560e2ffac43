// The drawing record store end to end: the program positions, steps and
// deletes on small databases made by da-ruve, and the Record window shows it.
#include <gtest/gtest.h>

#include "scenario/scenario_harness.h"
#include "scenario/scenario_store_fixture.h"

namespace tessary::scenario {
namespace {

// Each fragment ends its last step with a newline, so fragments can be joined with + in front of
// or behind other steps. This one goes last in a script.
constexpr char kQuit[] = "key Alt+E\nkey Q\n";
constexpr char kRecordWindow[] = "key Alt+W\nkey R\n";

// Index order: BRIDGE7 BR-001 (2), BRIDGE7 BR-002 (1), DAM3 DM-100 (3).
constexpr char kDrawings[] =
    "DWGNAME,PROJECT,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,GEN1,NOTES,DWGPATH\n"
    "BR-002,BRIDGE7,Deck details,1,5,0,Deck reinforcement,Deck,,C:\\PLANS\n"
    "BR-001,BRIDGE7,Location and survey,2,30,0,Location plan,General,Survey 11/92,C:\\PLANS\n"
    "DM-100,DAM3,Spillway,0,0,9,,Spillway,,C:\\PLANS\n";
// Only BRIDGE7 and DAM3 exist as projects, so a drawing filed under another name brings up the
// missing-project warning.
constexpr char kProjects[] = "PROJECT,DRIVE,DESC1,DIR1\nBRIDGE7,C,Bridge 7,BRIDGE7\nDAM3,C,Dam 3,DAM3\n";

// Gives each test its own scenario directory. A test first builds its database there with
// make_office, then runs the program on a script of keys and reads the transcript and the screen
// texts that the script's text steps saved.
class StoreRecordScenario : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so a missing program shows as skipped, not
  // failed. The station name must match ST01.CFG, the configuration make_office writes.
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
    scenario.set_env("PM_STATION_ID", "ST01");
  }

  std::string shown_value(const std::vector<ScreenText>& texts, int line_y) const {
    for (const ScreenText& text : texts) {
      if (text.y == line_y && text.colour == 10) return text.text;
    }
    return "";
  }

  Scenario scenario;
};

// BR-001 is the second row of the CSV but the first in index order, so its appearance shows that
// the start follows the index. Values are padded to their field width behind one blank: the name
// to 8 characters, the lookup name to 30. Its 2 hours, 30 minutes and 0 seconds appear as 2:30:00.
TEST_F(StoreRecordScenario, StartsAtTheFirstRecordAndShowsItsFields) {
  store::make_office(scenario, kDrawings, kProjects);
  const ScenarioResult result = scenario.run(std::string("text start.txt\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<ScreenText> texts = scenario.screen_texts("start.txt");
  for (const char* text : {"DWG File : ", " BR-001  ", "Project  : ", " BRIDGE7 ",
                           "Lookup Name     :", " Location and survey           ",
                           "Total Time      :", "      2:30:00 ", "Assembly        :",
                           " General         ", "Description     :", "Drawing Notes   :",
                           "Drawing Path    :", "Fast Raster", "Not Available."}) {
    EXPECT_TRUE(Scenario::contains_text(texts, text)) << text;
  }
  EXPECT_TRUE(result.events("alert").empty());
}

// With three records, two steps lead from BR-001 to DM-100 and the third N has nowhere to go; the
// three P steps do the same on the way back. Reaching an end must leave the record shown and raise
// no message.
TEST_F(StoreRecordScenario, StepsStopAtBothEndsWithoutAMessage) {
  store::make_office(scenario, kDrawings, kProjects);
  const ScenarioResult result = scenario.run(
      std::string(kRecordWindow) + "key N\nkey N\nkey N\ntext last.txt\nkey P\nkey P\nkey P\n"
                                   "text first.txt\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("last.txt"), " DM-100  "));
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("first.txt"), " BR-001  "));
  EXPECT_TRUE(result.events("message").empty());
}

TEST_F(StoreRecordScenario, InfoShowsTheDatabaseCountAndKey) {
  store::make_office(scenario, kDrawings, kProjects);
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) +
                                             "key N\nkey D\nkey I\nkey Enter\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  // One N leads to BR-002, second in the index but record 1 as the first CSV row. The key is
  // project and drawing padded to 8 characters each, so two of the three blanks before the 1 are
  // padding. In the transcript a backslash is doubled and a line break is written as \n, which
  // keeps the message on one line.
  EXPECT_TRUE(result.has_transcript_line(
      "message\tInformation:\tFile : C:\\\\OFFICE\\n Contains 3 records.\\nNext/Prev Key "
      "BRIDGE7 BR-002   1"))
      << result.output();
}

// Deletes BR-002, which has a neighbour on both sides in the index; the record that takes its
// place on screen must be the next one, DM-100, not BR-001.
TEST_F(StoreRecordScenario, DeleteInTheMiddleShowsTheFollowingRecordAndKeepsTheIndexSound) {
  store::make_office(scenario, kDrawings, kProjects);
  const ScenarioResult result = scenario.run(
      std::string(kRecordWindow) + "key N\nkey D\nkey D\ntext after.txt\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("after.txt"), " DM-100  "));
  EXPECT_EQ(store::run_da_ruve(scenario, "check OFFICE"), 0)
      << scenario.read_file("da-ruve.log").value_or("");
  // Every da-ruve run overwrites da-ruve.log, so the listing has to be read before another command
  // is run.
  EXPECT_EQ(store::run_da_ruve(scenario, "list OFFICE"), 0);
  const std::string listing = scenario.read_file("da-ruve.log").value_or("");
  EXPECT_EQ(listing.find("BR-002"), std::string::npos) << listing;
}

// Once the single record is gone, the index has no entry left to move to and the program aborts
// with status 255. Enter answers the abort message; the quit steps behind it are not what ends
// this run.
TEST_F(StoreRecordScenario, DeletingTheOnlyRecordStopsTheProgram) {
  store::make_office(scenario, "DWGNAME,PROJECT\nDM-100,DAM3\n", kProjects);
  const ScenarioResult result =
      scenario.run(std::string(kRecordWindow) + "key D\nkey D\nkey Enter\n" + kQuit);
  EXPECT_EQ(result.exit_code, 255) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tProgram Abort: \tDB error 2: G1R Index location"))
      << result.output();
}

// A CSV with nothing but its header row still imports with status 0 and leaves a database of zero
// records. The program must then stop at start-up with status 255 instead of showing an empty
// record.
TEST_F(StoreRecordScenario, EmptyDatabaseStopsAtStartUp) {
  store::make_office(scenario, "DWGNAME,PROJECT\n", kProjects);
  const ScenarioResult result = scenario.run("key Enter\nkey Enter\n");
  EXPECT_EQ(result.exit_code, 255) << result.output();
  EXPECT_TRUE(result.has_transcript_line(
      "message\tError:\tThere seem to be no drawing records in this database.\\nUse DA-RUVE to "
      "create records."))
      << result.output();
  // The refusal is also printed on standard output, in other words than the message window uses.
  EXPECT_NE(result.stdout_text.find("Empty database.  Use DA-RUVE to create records."),
            std::string::npos)
      << result.output();
}

// The warning comes up before the record can be used, so Enter has to precede the text step. GONE
// is padded to 8 characters in the message, hence five blanks before "not". The run must still end
// normally.
TEST_F(StoreRecordScenario, DrawingOfAMissingProjectIsShownAfterAWarning) {
  store::make_office(scenario, "DWGNAME,PROJECT,LOOKUP\nOLD-1,GONE,Old sheet\n", kProjects);
  const ScenarioResult result = scenario.run(std::string("key Enter\ntext start.txt\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tWarning:\tGONE     not found in project database"))
      << result.output();
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("start.txt"), " OLD-1   "));
}

// Both rows have the key DAM3 DM-100, so the lookup name is what tells them apart. A step that
// looked for the next greater key would pass over the second copy.
TEST_F(StoreRecordScenario, TwoDrawingsWithTheSameKeyAreBothReachable) {
  store::make_office(scenario,
                     "DWGNAME,PROJECT,LOOKUP\nDM-100,DAM3,First copy\nDM-100,DAM3,Second copy\n",
                     kProjects);
  const ScenarioResult result = scenario.run(
      std::string("text first.txt\n") + kRecordWindow + "key N\ntext second.txt\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("first.txt"),
                                      " First copy                    "));
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("second.txt"),
                                      " Second copy                   "));
}

// Both runs share one scenario directory, so the second finds the database as the first left it.
// The check-out entry, a minute old, names record 1, which no longer holds a live drawing; the
// program must pass it over without a question and start at BR-001.
TEST_F(StoreRecordScenario, CheckoutOfADeletedDrawingStartsAtTheFirstRecord) {
  store::make_office(scenario, kDrawings, kProjects);
  // Delete BR-002 (record 1) in a first run.
  const ScenarioResult first =
      scenario.run(std::string(kRecordWindow) + "key N\nkey D\nkey D\nkey Escape\n" + kQuit);
  ASSERT_EQ(first.exit_code, 0) << first.output();
  scenario.write_file("OFFICE.CIO",
                      store::checkout_bytes("BRIDGE7", "BR-002", store::now_seconds() - 60, 1));
  const ScenarioResult second = scenario.run(std::string("text start.txt\n") + kQuit);
  ASSERT_EQ(second.exit_code, 0) << second.output();
  EXPECT_TRUE(second.events("alert").empty());
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("start.txt"), " BR-001  "));
  // The entry stays as it was, still pending.
  const std::string entry = scenario.read_file("OFFICE.CIO").value_or("");
  ASSERT_EQ(entry.size(), 26u);
  // The explicit length of 18 is needed because the literal contains zero bytes, at which a plain
  // C string would end. It covers two names of 9 bytes each; the time follows in bytes 18 to 21.
  EXPECT_EQ(entry.substr(0, 18), std::string("BRIDGE7 \0BR-002  \0", 18));
  EXPECT_NE(entry.substr(18, 4), std::string(4, '\xFF'));
}

TEST_F(StoreRecordScenario, LabelsAndValuesStandInTheirColumnsAndLines) {
  store::make_office(scenario, kDrawings, kProjects);
  const ScenarioResult result = scenario.run(std::string("text start.txt\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<ScreenText> texts = scenario.screen_texts("start.txt");
  // A lambda that returns a value can't use ASSERT, so a missing text is recorded as a failure and
  // an empty ScreenText lets the remaining comparisons run.
  auto find = [&](const std::string& wanted) {
    for (const ScreenText& text : texts) {
      if (text.text == wanted) return text;
    }
    ADD_FAILURE() << "not on screen: " << wanted;
    return ScreenText{};
  };
  const ScreenText drawing_label = find("DWG File : ");
  const ScreenText lookup_label = find("Lookup Name     :");
  const ScreenText lookup_value = find(" Location and survey           ");
  const ScreenText path_label = find("Drawing Path    :");
  const ScreenText project_label = find("Project  : ");
  EXPECT_EQ(lookup_label.x, drawing_label.x);
  EXPECT_EQ(path_label.x, drawing_label.x);
  const int pitch = lookup_label.y - drawing_label.y;  // one line
  // Keeps the line checks meaningful: with a pitch of 0, labels drawn on top of each other would
  // pass the next comparison.
  EXPECT_GT(pitch, 5);
  EXPECT_EQ(path_label.y, drawing_label.y + 13 * pitch);  // line 15 against line 2
  EXPECT_EQ(lookup_value.y, lookup_label.y);
  const int char_width = (project_label.x - drawing_label.x) / 25;
  // Multiplying back catches a distance that is not a whole number of columns: 201 / 25 gives 8,
  // and 25 * 8 is 200, not 201.
  EXPECT_EQ(project_label.x, drawing_label.x + 25 * char_width);
  // The label is 17 characters long, so the value, with its own leading blank, starts directly
  // behind the colon.
  EXPECT_EQ(lookup_value.x, drawing_label.x + 17 * char_width);
  // The expected colours are the HC and DC values in the ST01.CFG that make_office writes; change
  // them together.
  EXPECT_EQ(lookup_label.colour, 15);  // HC
  EXPECT_EQ(lookup_value.colour, 10);  // DC
}

}  // namespace
}  // namespace tessary::scenario
