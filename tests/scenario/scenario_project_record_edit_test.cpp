// The record edit dialog end to end: Database > New and Edit on a small
// office database made by da-ruve, the stored rows read back with
// python3-dbf and the index checked with da-ruve.
#include <gtest/gtest.h>

#include <string>

#include "scenario/scenario_harness.h"
#include "scenario/scenario_project_fixture.h"

namespace tessary::scenario::project {
namespace {

// Both sequences stop at the first thing the command opens: New shows the project list with the
// first project highlighted, Edit shows the form of the record on display. A test adds its own
// steps from there.
constexpr char kNew[] = "key Alt+W\nkey R\nkey Alt+D\nkey N\n";
constexpr char kEdit[] = "key Alt+W\nkey R\nkey Alt+D\nkey E\n";
constexpr char kLeave[] = "key Escape\n";

// Drawing table fields as python3-dbf gives them.
enum Field { kName = 0, kProject, kLookup, kHours, kMinutes, kSeconds, kDescription, kGeneral1,
             // The values are column positions, so the gap matters: kGeneral1 is 7, columns 8 to
             // 12 have no name here, and kNotes has to be set to 13 by hand.
             kNotes = 13, kPath = 14 };

// The steps must have closed their own dialogs and messages, because the Escape added here is
// meant for the record window and the keys of kQuit come straight after it.
std::string script(const std::string& steps) { return steps + kLeave + kQuit; }

// python3-dbf hands character fields over with their blank padding, so an expected value has to be
// filled up to the field's full width.
std::string blanks(std::size_t count) { return std::string(count, ' '); }

using RecordEditScenario = ProjectScenario;

TEST_F(RecordEditScenario, NameTypedAtThePromptInLowerCaseIsStoredUpperCaseAndPadded) {
  make_office();
  // BRIDGE7 from the list, OK with a blank name, the name at the prompt.
  const ScenarioResult result = scenario.run(script(std::string(kNew) +
                                                    "key Enter\nkey Alt+O\ntype br-9\nkey Enter\n"
                                                    "text after.txt\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto prompts = result.events("prompt");
  ASSERT_EQ(prompts.size(), 1u) << result.output();
  EXPECT_EQ(prompts[0][1], "Please supply the drawing name ");
  const std::vector<DbfRow> rows = read_with_python_dbf(scenario, "OFFICE.DDB");
  // Rows come in file order, not index order. The drawings of kDrawings hold 0 to 2, so the
  // appended one is row 3.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].fields.at(kName), "BR-9    ");
  EXPECT_EQ(rows[3].fields.at(kProject), "BRIDGE7 ");
  EXPECT_EQ(rows[3].fields.at(kDescription), blanks(100));
  EXPECT_EQ(rows[3].fields.at(kHours), "0");
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("after.txt"), " BR-9    "));
  expect_database_sound(scenario);
}

// Each case runs on its own Scenario, so a record stored by mistake in one cannot affect the next.
// The Enter sent after the answer dismisses the warning.
TEST_F(RecordEditScenario, NoUsableNameAtThePromptChangesNothing) {
  struct Case {
    const char* what;
    const char* answer;
  };
  // In the third case the first blank after "type" separates the command from its argument; the
  // second is the leading blank of the name.
  const Case cases[] = {
      {"Escape on a blank name", "key Escape\n"},
      {"Enter on a blank name", "key Enter\n"},
      {"a leading blank", "type  X1\nkey Enter\n"},
      {"a name typed, then Escape", "type X1\nkey Escape\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Scenario fresh;
    // SetUp prepared only the member scenario, so the station has to be set again for this one.
    fresh.set_env("PM_STATION_ID", "ST01");
    store::make_office(fresh, kDrawings, kProjects);
    // Next: BR-002 is on display when New starts.
    const ScenarioResult result = fresh.run(script(
        std::string("key Alt+W\nkey R\nkey N\nkey Alt+D\nkey N\nkey Enter\nkey Alt+O\n") +
        test.answer + "key Enter\ntext after.txt\n"));
    ASSERT_EQ(result.exit_code, 0) << result.output();
    // Transcript values are separated by tabs, and a line break inside a message is written as a
    // backslash and an n, hence the doubled backslash.
    EXPECT_TRUE(result.has_transcript_line(
        "message\tWarning:\tInvalid drawing name.\\n Record not entered."))
        << result.output();
    EXPECT_EQ(read_with_python_dbf(fresh, "OFFICE.DDB").size(), 3u);
    EXPECT_TRUE(Scenario::contains_text(fresh.screen_texts("after.txt"), " BR-002  "));
  }
}

TEST_F(RecordEditScenario, FillInNewModeTakesTheShownRecordKeepingNameAndProject) {
  make_office();
  // BR-001 is shown; the new drawing goes under DAM3.
  const ScenarioResult result = scenario.run(script(
      std::string(kNew) + "key Down\nkey Enter\ntype dm-200\nkey Alt+F\nkey Alt+O\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<DbfRow> rows = read_with_python_dbf(scenario, "OFFICE.DDB");
  ASSERT_EQ(rows.size(), 4u);
  // Starting from the whole BR-001 row makes the comparison cover the columns not named here. Five
  // are set apart: name and project come from the dialog, and the time of 2:30:00 is reset instead
  // of copied.
  std::vector<std::string> expected = rows[1].fields;  // BR-001
  expected[kName] = "DM-200  ";
  expected[kProject] = "DAM3    ";
  expected[kHours] = expected[kMinutes] = expected[kSeconds] = "0";
  EXPECT_EQ(rows[3].fields, expected);
  expect_database_sound(scenario);
}

// Fill puts the record's values back over the typed text, so "changed" and "more" must not reach
// the table. It also clears the time, 2:30:00 here; the next test shows that OK without Fill keeps
// it.
TEST_F(RecordEditScenario, FillAndOkInModifyModeClearOnlyTheTotalTime) {
  make_office();
  const ScenarioResult result = scenario.run(script(
      std::string(kEdit) + "type changed \nkey Tab\ntype more\nkey Alt+F\nkey Alt+O\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<DbfRow> rows = read_with_python_dbf(scenario, "OFFICE.DDB");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].fields.at(kName), "BR-001  ");
  // The blanks fill each field to its width: 19 + 11 is 30 for LOOKUP, 13 + 87 is 100 for
  // DESCRIPT, 12 + 88 is 100 for NOTES and 7 + 9 is 16 for GEN1.
  EXPECT_EQ(rows[1].fields.at(kLookup), "Location and survey" + blanks(11));
  EXPECT_EQ(rows[1].fields.at(kDescription), "Location plan" + blanks(87));
  EXPECT_EQ(rows[1].fields.at(kNotes), "Survey 11/92" + blanks(88));
  EXPECT_EQ(rows[1].fields.at(kGeneral1), "General" + blanks(9));
  EXPECT_EQ(rows[1].fields.at(kHours), "0");
  EXPECT_EQ(rows[1].fields.at(kMinutes), "0");
  EXPECT_EQ(rows[1].fields.at(kSeconds), "0");
  expect_database_sound(scenario);
}

TEST_F(RecordEditScenario, EachLineIsPaddedTo50BeforeTheTwoAreJoined) {
  make_office();
  const std::string long_line = "Location plan with the survey points of 1992";  // 44
  const ScenarioResult result = scenario.run(script(
      std::string(kEdit) + "key Ctrl+Y\ntype " + long_line + "\nkey Down\nkey Ctrl+Y\n"
      "key Tab\nkey Ctrl+Y\ntype Checked\nkey Down\nkey Ctrl+Y\ntype by JB\nkey Alt+O\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<DbfRow> rows = read_with_python_dbf(scenario, "OFFICE.DDB");
  ASSERT_EQ(rows.size(), 3u);
  // 44 + 6 fills the first half, and the emptied second line still contributes its 50 blanks.
  EXPECT_EQ(rows[1].fields.at(kDescription), long_line + blanks(6) + blanks(50));
  // "by JB" starts at offset 50 (7 + 43), not right after "Checked".
  EXPECT_EQ(rows[1].fields.at(kNotes), "Checked" + blanks(43) + "by JB" + blanks(45));
  EXPECT_EQ(rows[1].fields.at(kHours), "2");  // OK alone keeps the time
  EXPECT_EQ(rows[1].fields.at(kMinutes), "30");
}

// Up moves from the highlighted BRIDGE7 to -NEW-. OK in the project form leads on to the record
// form, so HB-1 is entered in the same run of the command, under the project just added.
TEST_F(RecordEditScenario, NewProjectChosenInNewModeIsCreatedFirst) {
  make_office();
  const ScenarioResult result = scenario.run(script(
      std::string(kNew) + "key Up\nkey Enter\nkey Ctrl+Y\ntype HARBOUR\nkey Alt+O\n"
                          "text form.txt\ntype HB-1\nkey Alt+O\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<DbfRow> projects = read_with_python_dbf(scenario, "OFFICE.PDB");
  ASSERT_EQ(projects.size(), 4u);
  EXPECT_EQ(projects[3].fields.at(0), "HARBOUR ");
  const std::vector<DbfRow> drawings = read_with_python_dbf(scenario, "OFFICE.DDB");
  ASSERT_EQ(drawings.size(), 4u);
  EXPECT_EQ(drawings[3].fields.at(kName), "HB-1    ");
  EXPECT_EQ(drawings[3].fields.at(kProject), "HARBOUR ");
  expect_database_sound(scenario);
}

TEST_F(RecordEditScenario, AllProjectsIsRefusedUntilTheListIsCancelled) {
  make_office();
  // -NEW- then Cancel leaves "-ALL-" selected.
  const ScenarioResult result = scenario.run(
      script(std::string(kNew) + "key Up\nkey Enter\nkey Alt+C\nkey Enter\nkey Escape\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tYou must select a\\nspecific project."))
      << result.output();
  // The refusal brings the list back instead of ending the command; Escape on the second list ends
  // it.
  EXPECT_EQ(result.events("list").size(), 2u);
  // Choosing -NEW- opened the project form, so form events do exist. The title shows that the
  // record form was not among them.
  for (const auto& form : result.events("form")) EXPECT_NE(form.at(1), "New Record");
  EXPECT_EQ(read_with_python_dbf(scenario, "OFFICE.DDB").size(), 3u);
}

TEST_F(RecordEditScenario, DuplicateDrawingIsRefusedAndTheShownRecordStays) {
  make_office();
  const ScenarioResult result = scenario.run(script(
      "key Alt+W\nkey R\nkey N\nkey Alt+D\nkey N\nkey Enter\ntype br-001\nkey Alt+O\nkey Enter\n"
      "text kept.txt\nkey N\ntext next.txt\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tWarning:\tCannot add duplicate drawing."))
      << result.output();
  EXPECT_EQ(read_with_python_dbf(scenario, "OFFICE.DDB").size(), 3u);
  // The step to the next record tests the position: from BR-002 it leads to DM-100, whereas a
  // position left on the duplicate BR-001 would lead to BR-002.
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("kept.txt"), " BR-002  "));
  // Next goes on from the record on display.
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("next.txt"), " DM-100  "));
  expect_database_sound(scenario);
}

TEST_F(RecordEditScenario, ConfiguredLabelsNameTheGeneralFieldsAndTheLongPathSurvives) {
  // 3 + 70 makes 73 characters, nine more than the form shows, so writing back only the visible
  // text would cut the path.
  const std::string long_path = "C:\\" + std::string(70, 'D');
  store::make_office(scenario,
                     "DWGNAME,PROJECT,LOOKUP,DWGPATH\nDM-100,DAM3,Spillway," + long_path + "\n",
                     kProjects);
  // The file is named after the station set in SetUp and has to exist before the program starts.
  // It labels only fields 1 and 6, so "Designer Name" below has to come from elsewhere than this
  // file.
  scenario.write_file("ST01.CFG",
                      "DRWP: C:\\OFFICE\r\nFLD1: Sheet Size\r\nFLD6: Checked By\r\n");
  const ScenarioResult result = scenario.run(
      script(std::string(kEdit) + "shot edit.png\ntext edit.txt\nkey Alt+O\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<ScreenText> texts = scenario.screen_texts("edit.txt");
  EXPECT_TRUE(Scenario::contains_text(texts, "Sheet Size")) << result.output();
  EXPECT_TRUE(Scenario::contains_text(texts, "Designer Name"));
  // The form shows 64 characters of the path; OK keeps the other 63.
  const std::vector<DbfRow> rows = read_with_python_dbf(scenario, "OFFICE.DDB");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields.at(kPath), long_path + blanks(127 - long_path.size()));
}

}  // namespace
}  // namespace tessary::scenario::project
