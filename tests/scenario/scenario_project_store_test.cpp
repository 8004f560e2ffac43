// The project list and the project form end to end: Search > Project... and
// Database > Project on small office databases made by da-ruve, read back
// with python3-dbf and checked with da-ruve.
#include <gtest/gtest.h>

#include <string>

#include "scenario/scenario_harness.h"
#include "scenario/scenario_project_fixture.h"

namespace tessary::scenario::project {
namespace {

// Both sequences end with the project list open. Under Search a chosen project moves the display
// to its first drawing; under Database it opens the project's form for changing or deleting.
constexpr char kSearchProject[] = "key Alt+W\nkey R\nkey Alt+S\nkey P\n";
constexpr char kDatabaseProject[] = "key Alt+W\nkey R\nkey Alt+D\nkey P\n";
constexpr char kLeave[] = "key Escape\n";

// The added Escape is for the record window, so the steps have to close the lists, forms and
// messages they open.
std::string script(const std::string& steps) { return steps + kLeave + kQuit; }

using ProjectStoreScenario = ProjectScenario;

TEST_F(ProjectStoreScenario, ListShowsNewEntryAndLiveProjectsWithTheFirstHighlighted) {
  make_office();
  const ScenarioResult result = scenario.run(script(std::string(kSearchProject) + "key Escape\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 1u) << result.output();
  // An event is its kind followed by its values: here the title, the highlighted entry counted
  // from 0, a further number, then the entries from index 4 on. Entry 0 is -NEW-, so "1" is
  // BRIDGE7.
  const std::vector<std::string> expected{
      "list", "Select project...", "1", "13", "-NEW-    | Create a new project.",
      "BRIDGE7  | Bridge 7                      ", "DAM3     | Dam 3                         ",
      "EMPTY1   | Nothing yet                   "};
  EXPECT_EQ(lists[0], expected);
}

TEST_F(ProjectStoreScenario, NoLiveProjectsAsksForTheSelectedProjectAndCreatesNoRecord) {
  make_office();
  // Row numbers count from 1 in file order, unlike the vectors read back, which count from 0.
  // Marked rows stay in the file, so the project table is not empty, only without live rows.
  mark_projects_deleted(scenario, {1, 2, 3});
  // Start-up warns that BRIDGE7 has no row; New then asks for the selected
  // project instead of listing, and ends without showing the form.
  const ScenarioResult result = scenario.run(
      script("key Enter\nkey Alt+W\nkey R\nkey Alt+D\nkey N\nkey Enter\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  // Enter accepts the offered -ALL-, which names no single project, so there is nothing to file a
  // new drawing under.
  EXPECT_TRUE(result.has_transcript_line("prompt\tEnter project name or -ALL-\t-ALL-\tenter"))
      << result.output();
  EXPECT_TRUE(result.events("list").empty());
  EXPECT_TRUE(result.events("form").empty());
  EXPECT_EQ(read_with_python_dbf(scenario, "OFFICE.DDB").size(), 3u);
}

// GONE is row 1 and P1 to P205 follow it. The limit counts live rows only: P199 comes last, where
// counting GONE as well would end at P198 and sorting the listed names would end at P99.
TEST_F(ProjectStoreScenario, OnlyTheFirst199LiveProjectsAreListedInRowOrder) {
  std::string projects = "PROJECT,DESC1\nGONE,Deleted first\n";
  for (int number = 1; number <= 205; ++number) {
    projects += "P" + std::to_string(number) + ",Project " + std::to_string(number) + "\n";
  }
  // The one drawing names a live project, so no start-up warning takes the first keys of the
  // script.
  store::make_office(scenario, "DWGNAME,PROJECT\nX-1,P1\n", projects);
  mark_projects_deleted(scenario, {1});
  const ScenarioResult result = scenario.run(script(std::string(kSearchProject) + "key Escape\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 1u) << result.output();
  // Four leading values, then -NEW- and 199 projects.
  ASSERT_EQ(lists[0].size(), 4u + 200u);
  EXPECT_EQ(lists[0][4], "-NEW-    | Create a new project.");
  EXPECT_EQ(lists[0][5].substr(0, 11), "P1       | ");
  EXPECT_EQ(lists[0].back().substr(0, 11), "P199     | ");
}

// After each refusal the list comes back with the highlight on BRIDGE7, entry 1, which is why Down
// is pressed twice again. The second Enter of each round dismisses the message.
TEST_F(ProjectStoreScenario, ProjectWithoutDrawingsIsRefusedAndCancelStillGoesToTheProject) {
  make_office();
  // EMPTY1 (entry 3) twice in a row, then Cancel.
  const ScenarioResult result = scenario.run(script(
      std::string(kSearchProject) + "key Down\nkey Down\nkey Enter\nkey Enter\n"
                                    "key Down\nkey Down\nkey Enter\nkey Enter\nkey Escape\n"
                                    "text after.txt\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  // Two refused choices and the cancelled list.
  EXPECT_EQ(result.events("list").size(), 3u);
  const auto messages = result.events("message");
  ASSERT_EQ(messages.size(), 2u) << result.output();
  EXPECT_EQ(messages[0][2], "Project is empty.  Please Select another.");
  // EMPTY1 would stand after DAM3: the last record is shown.
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("after.txt"), " DM-100  "));
}

// The two steps forward first move the display to DM-100. Without them BR-001 would be on screen
// from the start, and the test would pass even if the choice did nothing.
TEST_F(ProjectStoreScenario, ChoosingAProjectShowsItsFirstDrawing) {
  make_office();
  const ScenarioResult result = scenario.run(
      script("key Alt+W\nkey R\nkey N\nkey N\nkey Alt+S\nkey P\nkey Enter\ntext after.txt\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.events("message").empty()) << result.output();
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("after.txt"), " BR-001  "));
}

// Alt+D is pressed while the insert form is open and must have no effect, so that the following
// Alt+C still reaches the form and cancels it.
TEST_F(ProjectStoreScenario, NewThenCancelStoresNothingAndDeleteCannotBeChosen) {
  make_office();
  // -NEW-, a name typed, Delete tried, then Cancel.
  const ScenarioResult result = scenario.run(script(
      std::string(kSearchProject) + "key Up\nkey Enter\nkey Ctrl+Y\ntype HARBOUR\n"
                                    "shot insert.png\nkey Alt+D\nkey Alt+C\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto forms = result.events("form");
  ASSERT_EQ(forms.size(), 1u) << result.output();
  EXPECT_EQ(forms[0][1], "Project Insert");
  EXPECT_EQ(forms[0][2], "15");
  // Cancel returned 2: no "Project is empty" question followed.
  EXPECT_TRUE(result.events("message").empty());
  EXPECT_EQ(read_with_python_dbf(scenario, "OFFICE.PDB").size(), 3u);
}

// The form asks for name, drive, directory and description, while the table holds the description
// before the directory. HARB is therefore typed before "Harbour works" but found in the column
// after it.
TEST_F(ProjectStoreScenario, NewProjectIsAppendedAndSelected) {
  make_office();
  const ScenarioResult result = scenario.run(script(
      std::string(kSearchProject) + "key Up\nkey Enter\nkey Ctrl+Y\ntype harbour\nkey Tab\n"
                                    "key Ctrl+Y\ntype E\nkey Tab\nkey Ctrl+Y\ntype HARB\nkey Tab\n"
                                    "key Ctrl+Y\ntype Harbour works\nkey Alt+O\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<DbfRow> rows = read_with_python_dbf(scenario, "OFFICE.PDB");
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(rows[3].fields.size(), 14u);
  // A project name keeps the case it was typed in, unlike a drawing name, which the record dialog
  // stores in upper case.
  EXPECT_EQ(rows[3].fields[0], "harbour ");
  EXPECT_EQ(rows[3].fields[1], "E");
  EXPECT_EQ(rows[3].fields[2], "Harbour works" + std::string(27, ' '));
  EXPECT_EQ(rows[3].fields[3], "HARB    ");
  expect_database_sound(scenario);
}

TEST_F(ProjectStoreScenario, RenameLeavesTheDrawingRecordsUnderTheOldName) {
  make_office();
  // The drawings of BRIDGE7 now name a project without a row: one warning.
  const ScenarioResult result = scenario.run(script(
      std::string(kDatabaseProject) + "key Enter\nkey Ctrl+Y\ntype BRIDGE8\nkey Alt+O\nkey Enter\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<DbfRow> projects = read_with_python_dbf(scenario, "OFFICE.PDB");
  ASSERT_EQ(projects.size(), 3u);
  EXPECT_EQ(projects[0].fields.at(0), "BRIDGE8 ");
  // DIR1 held the same text as the old name and must not follow the rename.
  EXPECT_EQ(projects[0].fields.at(3), "BRIDGE7 ");
  const std::vector<DbfRow> drawings = read_with_python_dbf(scenario, "OFFICE.DDB");
  ASSERT_EQ(drawings.size(), 3u);
  EXPECT_EQ(drawings[0].fields.at(1), "BRIDGE7 ");
  EXPECT_EQ(drawings[1].fields.at(1), "BRIDGE7 ");
  // The name appears with its padding to eight characters and one more blank, which makes two
  // blanks after BRIDGE7.
  EXPECT_TRUE(result.has_transcript_line("message\tWarning:\tBRIDGE7  not found in project database"))
      << result.output();
  // The check is expected to return 0 even though two drawings now name a project without a row.
  expect_database_sound(scenario);
}

// Enter opens the form of the highlighted BRIDGE7, which has two drawings, and Alt+D asks for the
// delete. The last Enter dismisses the refusal.
TEST_F(ProjectStoreScenario, DeleteIsRefusedWhileDrawingRecordsNameTheProject) {
  make_office();
  const ScenarioResult result =
      scenario.run(script(std::string(kDatabaseProject) + "key Enter\nkey Alt+D\nkey Enter\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line(
      "message\tWarning:\tDrawing records still exist for this project.\\nProject not deleted"))
      << result.output();
  for (const DbfRow& row : read_with_python_dbf(scenario, "OFFICE.PDB")) EXPECT_FALSE(row.deleted);
}

// A lookup by the edited name would find no drawings of NOSUCH and let the delete through, leaving
// BR-001 and BR-002 without their project row.
TEST_F(ProjectStoreScenario, DeleteLooksForDrawingsOfTheStoredNameNotOfAnEditedOne) {
  make_office();
  // BRIDGE7's name is changed in the form before Delete: its drawings still
  // name BRIDGE7, so the row stays.
  const ScenarioResult result = scenario.run(script(
      std::string(kDatabaseProject) + "key Enter\nkey Ctrl+Y\ntype NOSUCH\nkey Alt+D\nkey Enter\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line(
      "message\tWarning:\tDrawing records still exist for this project.\\nProject not deleted"))
      << result.output();
  const std::vector<DbfRow> rows = read_with_python_dbf(scenario, "OFFICE.PDB");
  ASSERT_EQ(rows.size(), 3u);
  for (const DbfRow& row : rows) EXPECT_FALSE(row.deleted);
  // The refused delete must not store the edited name either.
  EXPECT_EQ(rows[0].fields.at(0), "BRIDGE7 ");
  expect_database_sound(scenario);
}

// Two Downs lead from BRIDGE7 to EMPTY1. The second list is opened in the same run, so it shows
// that the deletion takes effect without a restart.
TEST_F(ProjectStoreScenario, DeleteOfAProjectWithoutDrawingsMarksItsRow) {
  make_office();
  const ScenarioResult result = scenario.run(
      script(std::string(kDatabaseProject) + "key Down\nkey Down\nkey Enter\nkey Alt+D\n"
                                             "key Alt+S\nkey P\nkey Escape\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.events("message").empty()) << result.output();
  const std::vector<DbfRow> rows = read_with_python_dbf(scenario, "OFFICE.PDB");
  // Deleting only sets the mark. The row keeps its place in the file, so the count stays at 3.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0].deleted);
  EXPECT_FALSE(rows[1].deleted);
  EXPECT_TRUE(rows[2].deleted);
  // The next list leaves it out.
  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[1].size(), 4u + 3u);
  expect_database_sound(scenario);
}

// The list skips a deleted project, but the lookup for a shown drawing does not: DM-100 comes up
// without a warning that DAM3 is not in the project database.
TEST_F(ProjectStoreScenario, AProjectRowMarkedDeletedIsStillFoundForItsDrawings) {
  make_office();
  mark_projects_deleted(scenario, {2});  // DAM3
  const ScenarioResult result = scenario.run(script(
      std::string(kRecordWindow) + "key N\nkey N\ntext dam.txt\nkey Alt+S\nkey P\nkey Escape\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("dam.txt"), " DM-100  "));
  EXPECT_TRUE(result.events("message").empty()) << result.output();
  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].size(), 4u + 3u);  // -NEW-, BRIDGE7, EMPTY1
}

TEST_F(ProjectStoreScenario, FormHeadingsStandBetweenTheProjectRowAndTheFirstDirectory) {
  make_office();
  const ScenarioResult result = scenario.run(script(
      std::string(kDatabaseProject) + "key Enter\nshot update.png\ntext update.txt\nkey Alt+C\n"));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const std::vector<ScreenText> texts = scenario.screen_texts("update.txt");
  // Returns the first text that equals the wanted one. If there is none, it records a failure and
  // returns a default ScreenText, so the remaining comparisons still run.
  auto find = [&](const std::string& wanted) {
    // Fields show their blank padding; compare without it.
    for (const ScreenText& text : texts) {
      const std::size_t end = text.text.find_last_not_of(' ');
      // A text of blanks alone gives npos and is skipped; npos + 1 would wrap to 0 and compare an
      // empty string.
      if (end != std::string::npos && text.text.substr(0, end + 1) == wanted) return text;
    }
    ADD_FAILURE() << "not on screen: " << wanted;
    return ScreenText{};
  };
  const ScreenText project = find("Project");
  const ScreenText first_row = find("Dir 1");
  // The project name field shows BRIDGE7 too: take the one on the Dir 1 row.
  ScreenText first_directory = find("BRIDGE7");
  for (const ScreenText& text : texts) {
    if (text.y == first_row.y && text.text.rfind("BRIDGE7", 0) == 0) first_directory = text;
  }
  constexpr int kLinePx = 14;  // the screen font's cell height
  // y grows downwards. A heading must start below the Project row and end at least 2 pixels above
  // Dir 1: with Dir 1 at y 100, a heading 14 pixels high may start no lower than 84.
  for (const char* heading : {"DOS", "Description"}) {
    const ScreenText text = find(heading);
    EXPECT_GT(text.y, project.y) << heading;
    EXPECT_LE(text.y + kLinePx, first_row.y - 2) << heading;
  }
  EXPECT_EQ(first_directory.y, first_row.y);
  EXPECT_LT(first_row.x, first_directory.x);
  // The DOS heading may start at most 8 pixels to the right of the directory field's left edge.
  EXPECT_LE(find("DOS").x, first_directory.x + 8);
}

}  // namespace
}  // namespace tessary::scenario::project
