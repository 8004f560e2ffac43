#include "db/project_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/store_fixture.h"
#include "shell/drawing_path.h"
#include "shell/headless_fixture.h"

namespace tessary::db {
namespace {

using testing::AbortCalled;
using testing::DrawingRow;
using testing::Message;
using testing::ProjectRow;
using testing::StoreRig;
using testing::TempOffice;

// Index order: BRIDGE B100 (2), BRIDGE B200 (1), DAM D100 (3), DAM D200 (4).
const std::vector<DrawingRow> kDrawings = {
    {"BRIDGE", "B200"}, {"BRIDGE", "B100"}, {"DAM", "D100"}, {"DAM", "D200"}};
const std::vector<ProjectRow> kProjects = {
    {"BRIDGE", "C", "BRIDGE"}, {"DAM", "D", "DAM"}, {"SPARE", "", ""}};

class ProjectStoreTest : public ::testing::Test {
 protected:
  // Opens the office and a headless toolkit that plays `script`.
  void start(const std::string& script) {
    office.create(kDrawings, kProjects);
    ASSERT_EQ(rig.store.open_and_position(), 0);
    toolkit = shell::testing::headless_toolkit(script);
    projects = std::make_unique<ProjectStore>(rig.store, *toolkit);
  }
  // The transcript's list lines.
  std::vector<std::string> list_lines() const {
    std::vector<std::string> lines;
    for (const std::string& line : toolkit->transcript().lines()) {
      if (line.rfind("list\t", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  TempOffice office;
  StoreRig rig{office};
  std::unique_ptr<tk::Toolkit> toolkit;
  std::unique_ptr<ProjectStore> projects;
};

TEST(ProjectListEntry, PadsTheNameAndShowsThirtyCharactersOfTheDescription) {
  struct Case {
    std::string name;
    std::string description;
    std::string entry;
  };
  const Case cases[] = {
      {"DAM     ", "Dam 3" + std::string(35, ' '), "DAM      | Dam 3" + std::string(25, ' ')},
      {"DAM", "A description longer than thirty characters",
       "DAM      | A description longer than thir"},
      {"", "", "         | "},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(project_list_entry(test.name, test.description), test.entry) << test.name;
  }
}

TEST(SameProjectName, ComparesEightPaddedCharactersIgnoringCase) {
  EXPECT_TRUE(same_project_name("dam", "DAM     "));
  EXPECT_TRUE(same_project_name("BRIDGE77X", "bridge77"));
  EXPECT_FALSE(same_project_name("DAM", "DAM3"));
  EXPECT_FALSE(same_project_name("", "DAM"));
}

TEST_F(ProjectStoreTest, ChosenProjectBecomesCurrentAndSelectedAndNamesItsDirectory) {
  start("key Down\nkey Enter\n");  // DAM
  const std::int32_t shown = rig.store.current_record_number();
  EXPECT_EQ(projects->select_project(), kSelectWithDrawings);
  const ProjectState& state = rig.store.projects();
  EXPECT_EQ(state.selected, "DAM     ");
  EXPECT_EQ(state.current.name, "DAM     ");
  EXPECT_EQ(state.current.drive, "D");
  EXPECT_EQ(state.current.record_number, 2);
  EXPECT_EQ(shell::build_drawing_path("@PROJECT", "D100", ".DWG", state.current.directory()),
            "D:\\DAM\\D100.DWG");
  // The record on display stays; the index stands at DAM's first drawing.
  EXPECT_EQ(rig.store.current_record_number(), shown);
  rig.store.next_record();
  EXPECT_EQ(rig.store.current_record().drawing_name, "D200    ");
}

TEST_F(ProjectStoreTest, ProjectWithoutDrawingsAndCancelHaveTheirResults) {
  start("key Down\nkey Down\nkey Enter\nkey Escape\n");
  EXPECT_EQ(projects->select_project(), kSelectWithoutDrawings);
  EXPECT_EQ(rig.store.projects().selected, "SPARE   ");
  EXPECT_EQ(projects->select_project(), kSelectCancelled);
  EXPECT_EQ(rig.store.projects().selected, "SPARE   ");
}

TEST_F(ProjectStoreTest, NewEntryRunsTheInsertFormAndReturnsTwoEitherWay) {
  struct Case {
    const char* what;
    const char* form_keys;
    int forms;
    std::int32_t rows;
    const char* selected;
  };
  const Case cases[] = {
      {"Cancel", "key Alt+C\n", 1, 3, "-ALL-"},
      {"Escape, then Cancel", "key Escape\nkey Alt+C\n", 2, 3, "-ALL-"},
      {"a name and OK", "key Ctrl+Y\ntype HARBOUR\nkey Alt+O\n", 1, 4, "HARBOUR "},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TempOffice fresh_office;
    StoreRig fresh{fresh_office};
    fresh_office.create(kDrawings, kProjects);
    ASSERT_EQ(fresh.store.open_and_position(), 0);
    auto fresh_toolkit = shell::testing::headless_toolkit(std::string("key Up\nkey Enter\n") + test.form_keys);
    ProjectStore store(fresh.store, *fresh_toolkit);
    EXPECT_EQ(store.select_project(), kSelectNewProject);
    int forms = 0;
    for (const std::string& line : fresh_toolkit->transcript().lines()) {
      if (line.rfind("form\tProject Insert\t", 0) == 0) ++forms;
    }
    EXPECT_EQ(forms, test.forms);
    EXPECT_EQ(fresh.store.project_table()->record_count().count, test.rows);
    EXPECT_EQ(fresh.store.projects().selected, test.selected);
    if (test.rows == 4) EXPECT_EQ(fresh.store.projects().current.record_number, 4);
  }
}

TEST_F(ProjectStoreTest, ShortMemoryWarnsAndShowsTheProjectsGathered) {
  start("key Escape\n");
  projects->set_list_memory_bytes(2 * 42);
  EXPECT_EQ(projects->select_project(), kSelectCancelled);
  EXPECT_EQ(rig.messages.shown,
            (std::vector<Message>{{"Warning:", "Not enough memory to display all projects."}}));
  const std::vector<std::string> lists = list_lines();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_NE(lists[0].find("\tDAM      | "), std::string::npos) << lists[0];
  EXPECT_EQ(lists[0].find("SPARE"), std::string::npos) << lists[0];
}

TEST_F(ProjectStoreTest, EmptyDrawingIndexStopsTheChoice) {
  start("key Enter\n");
  ASSERT_EQ(rig.store.drawing_index()->remove_all_entries(), dbase::Status::ok);
  try {
    projects->select_project();
    FAIL() << "no stop";
  } catch (const AbortCalled& stop) {
    EXPECT_EQ(std::string(stop.what()), "DB error 2: FPR index set");
  }
}

}  // namespace
}  // namespace tessary::db
