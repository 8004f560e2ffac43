#include "db/record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "db/project_append.h"
#include "db/store_fixture.h"
#include "db/store_scan.h"
#include "db/layouts/table_layouts.h"

namespace tessary::db {
namespace {

using testing::AbortCalled;
using testing::DrawingRow;
using testing::Message;
using testing::ProjectRow;
using testing::StoreRig;
using testing::TempOffice;

// Index order: BRIDGE B100 (3), BRIDGE B200 (1), DAM D100 (2), DAM D200 (5),
// TUNNEL T100 (4).
const std::vector<DrawingRow> kFiveDrawings = {
    {"BRIDGE", "B200", "Second bridge sheet"},
    {"DAM", "D100", "Dam plan"},
    {"BRIDGE", "B100", "First bridge sheet"},
    {"TUNNEL", "T100", "Tunnel section"},
    {"DAM", "D200", "Dam section"},
};
const std::vector<ProjectRow> kThreeProjects = {
    {"BRIDGE", "C", "BRIDGE"}, {"DAM", "D", "DAM"}, {"TUNNEL", "", "TUN"}};

class RecordStoreTest : public ::testing::Test {
 protected:
  void open(const std::vector<DrawingRow>& drawings = kFiveDrawings,
            const std::vector<ProjectRow>& projects = kThreeProjects) {
    office.create(drawings, projects);
    ASSERT_EQ(rig.store.open_and_position(), 0);
  }
  RecordStore& store() { return rig.store; }
  std::int32_t current() const { return rig.store.current_record_number(); }

  std::vector<std::int32_t> step_forward(int steps) {
    std::vector<std::int32_t> seen;
    for (int step = 0; step < steps; ++step) {
      store().next_record();
      seen.push_back(current());
    }
    return seen;
  }

  TempOffice office;
  StoreRig rig{office};
};

TEST_F(RecordStoreTest, StartsAtTheFirstRecordInIndexOrderWithFieldsAtFullWidth) {
  open();
  EXPECT_EQ(current(), 3);
  const DrawingRecord& record = store().current_record();
  EXPECT_EQ(record.record_number, 3);
  EXPECT_EQ(record.drawing_name, "B100    ");
  EXPECT_EQ(record.project, "BRIDGE  ");
  EXPECT_EQ(record.lookup_name, pad_to_width("First bridge sheet", 30));
  EXPECT_EQ(record.description, std::string(100, ' '));
  EXPECT_EQ(record.path, pad_to_width("C:\\PLANS", 127));
  EXPECT_EQ(store().key_text(), "BRIDGE  B100    ");
  EXPECT_EQ(rig.projects.current.name, "BRIDGE  ");
  EXPECT_EQ(rig.projects.current.drive, "C");
  EXPECT_TRUE(rig.messages.shown.empty());
  EXPECT_TRUE(rig.alert.questions.empty());
}

TEST_F(RecordStoreTest, StepsRunThroughAllProjectsWithoutWrapAround) {
  open();
  EXPECT_EQ(step_forward(5), (std::vector<std::int32_t>{1, 2, 5, 4, 4}));
  for (int step = 0; step < 6; ++step) store().previous_record();
  EXPECT_EQ(current(), 3);
  EXPECT_TRUE(rig.messages.shown.empty());
}

TEST_F(RecordStoreTest, ScanReportsTheEndsWithTheLastRecordCurrent) {
  open();
  store().next_record();
  ASSERT_EQ(testing::scan_first(store()), 0);
  EXPECT_EQ(current(), 3);
  std::vector<std::int32_t> seen;
  while (testing::scan_next(store()) == 0) seen.push_back(current());
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 5, 4}));
  EXPECT_EQ(current(), 4);
  EXPECT_EQ(testing::scan_previous(store()), 0);
  EXPECT_EQ(current(), 5);
  while (testing::scan_previous(store()) == 0) {
  }
  EXPECT_EQ(current(), 3);
}

TEST_F(RecordStoreTest, ReadRecordOfADeletedRowChangesNothing) {
  std::vector<DrawingRow> drawings = kFiveDrawings;
  drawings[1].deleted = true;  // DAM D100, record 2
  open(drawings);
  store().next_record();
  ASSERT_EQ(current(), 1);
  EXPECT_EQ(store().read_record(2), -1);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(store().current_record().drawing_name, "B200    ");
  // The index position still stands on record 1's entry.
  store().next_record();
  EXPECT_EQ(current(), 5);
}

TEST_F(RecordStoreTest, ReadRecordMovesTheIndexPositionToThatRecord) {
  open();
  store().read_record(5);
  store().next_record();
  EXPECT_EQ(current(), 4);
  store().read_record(1);
  store().previous_record();
  EXPECT_EQ(current(), 3);
}

TEST_F(RecordStoreTest, ReadingARowBeyondTheTableStops) {
  open();
  try {
    store().read_record(6);
    FAIL() << "no stop";
  } catch (const AbortCalled& stop) {
    EXPECT_EQ(std::string(stop.what()).find("DB error "), 0u);
    EXPECT_NE(std::string(stop.what()).find(": GRN Record read failed!"), std::string::npos);
  }
}

TEST_F(RecordStoreTest, DeleteMovesToTheFollowingRecordOrRepositions) {
  struct Case {
    const char* what;
    std::int32_t delete_record;
    std::int32_t want_current;
  };
  const Case cases[] = {
      {"middle", 2, 5},  // DAM D100 -> DAM D200
      {"last", 4, 5},    // TUNNEL T100 -> the new last, DAM D200
      {"first", 3, 1},   // BRIDGE B100 -> positions as at start: BRIDGE B200
  };
  for (const Case& c : cases) {
    TempOffice case_office;
    StoreRig case_rig(case_office);
    case_office.create(kFiveDrawings, kThreeProjects);
    case_rig.store.open_and_position();
    case_rig.store.read_record(c.delete_record);
    EXPECT_EQ(case_rig.store.delete_current_record(), 0) << c.what;
    EXPECT_EQ(case_rig.store.current_record_number(), c.want_current) << c.what;
    EXPECT_EQ(case_rig.store.record_count(), 4) << c.what;
    // The row stays in the table, marked deleted.
    EXPECT_EQ(case_rig.store.read_record(c.delete_record), -1) << c.what;
    // Stepping never meets the deleted record again.
    testing::scan_first(case_rig.store);
    std::vector<std::int32_t> seen{case_rig.store.current_record_number()};
    while (testing::scan_next(case_rig.store) == 0) seen.push_back(case_rig.store.current_record_number());
    EXPECT_EQ(seen.size(), 4u) << c.what;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), c.delete_record), 0) << c.what;
  }
}

TEST_F(RecordStoreTest, DeletingTheOnlyRecordStopsAtTheEmptyIndex) {
  open({{"DAM", "D100"}}, kThreeProjects);
  try {
    store().delete_current_record();
    FAIL() << "no stop";
  } catch (const AbortCalled& stop) {
    EXPECT_STREQ(stop.what(), "DB error 2: G1R Index location");
  }
}

TEST_F(RecordStoreTest, InsertedRecordTakesItsPlaceInIndexOrder) {
  open();
  store().read_record(1);
  DrawingRecord& record = store().current_record();
  record.project = "CANAL   ";
  record.drawing_name = "C100    ";
  record.lookup_name = "Canal lock";
  ASSERT_EQ(store().insert_current_record(), 0);
  EXPECT_EQ(current(), 6);
  EXPECT_EQ(store().current_record().record_number, 6);
  EXPECT_EQ(store().key_text(), "CANAL   C100    ");
  EXPECT_EQ(store().record_count(), 6);
  store().next_record();
  EXPECT_EQ(current(), 2);  // DAM D100
  store().previous_record();
  EXPECT_EQ(current(), 6);
  EXPECT_EQ(store().current_record().lookup_name, pad_to_width("Canal lock", 30));
  store().previous_record();
  EXPECT_EQ(current(), 1);  // BRIDGE B200
}

TEST_F(RecordStoreTest, RecordsWithTheSameKeyAreBothReachableInRecordOrder) {
  open({{"DAM", "D100", "first"}, {"BRIDGE", "B100"}, {"DAM", "D100", "second"}, {"DAM", "D200"}},
       kThreeProjects);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(step_forward(3), (std::vector<std::int32_t>{1, 3, 4}));
  store().previous_record();
  EXPECT_EQ(store().current_record().lookup_name, pad_to_width("second", 30));
  store().previous_record();
  EXPECT_EQ(store().current_record().lookup_name, pad_to_width("first", 30));
}

TEST_F(RecordStoreTest, InformationShowsTheCountReadAtOpenAfterInsertAndDelete) {
  open();
  store().current_record().drawing_name = "B300";
  store().insert_current_record();
  EXPECT_EQ(store().information_text(),
            "File : C:\\OFFICE\n Contains 6 records.\nNext/Prev Key BRIDGE  B300     6");
  store().delete_current_record();
  store().information();
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0].title, "Information:");
  EXPECT_EQ(rig.messages.shown[0].text.substr(0, 37), "File : C:\\OFFICE\n Contains 5 records.");
}

TEST_F(RecordStoreTest, UpdateStoresEveryFieldAndLeavesTheIndexAlone) {
  open();
  store().read_record(5);
  DrawingRecord& record = store().current_record();
  record.lookup_name = "Changed";
  record.hours = 12;
  record.minutes = 7;
  record.seconds = 59;
  record.general_fields[5] = "REV C";
  record.notes = std::string(120, 'n');  // longer than the field: cut silently
  ASSERT_EQ(store().update_current_record(), 0);
  store().read_record(1);
  store().read_record(5);
  const DrawingRecord& reread = store().current_record();
  EXPECT_EQ(reread.lookup_name, pad_to_width("Changed", 30));
  EXPECT_EQ(reread.hours, 12);
  EXPECT_EQ(reread.minutes, 7);
  EXPECT_EQ(reread.seconds, 59);
  EXPECT_EQ(reread.general_fields[5], pad_to_width("REV C", 16));
  EXPECT_EQ(reread.notes, std::string(100, 'n'));
  store().next_record();
  EXPECT_EQ(current(), 4);
}

TEST_F(RecordStoreTest, UpdateStopsWhenADrawingNameWouldBeCut) {
  open();
  store().current_record().drawing_name = "TOOLONGNAME";
  try {
    store().update_current_record();
    FAIL() << "no stop";
  } catch (const AbortCalled& stop) {
    EXPECT_STREQ(stop.what(), "DB error 5: Drawing Name");
  }
}

TEST_F(RecordStoreTest, GoToProjectFindsItsFirstRecordOrTheNextProject) {
  struct Case {
    const char* name;
    std::int32_t want_current;
  };
  const Case cases[] = {
      {"DAM", 2},    // its first record
      {"CANAL", 2},  // no records: the record after its place
      // Before every project: the search yields the first record, whose
      // project differs, so the step goes on to the second.
      {"AAA", 1},
      {"ZOO", 4},  // after every project: stays at the last
  };
  open();
  for (const Case& c : cases) {
    store().read_record(5);
    store().go_to_project(c.name);
    EXPECT_EQ(current(), c.want_current) << c.name;
  }
}

TEST_F(RecordStoreTest, EmptyDatabaseStopsWithBothTexts) {
  office.create({}, kThreeProjects);
  try {
    store().open_and_position();
    FAIL() << "no stop";
  } catch (const AbortCalled& stop) {
    EXPECT_STREQ(stop.what(), "Empty database.  Use DA-RUVE to create records.");
  }
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0],
            (Message{"Error:",
                     "There seem to be no drawing records in this database.\nUse DA-RUVE to "
                     "create records."}));
}

TEST_F(RecordStoreTest, RowsWithoutIndexEntriesCountAsAnEmptyDatabase) {
  office.create({{"DAM", "D100", "", 0, 0, 0, "", true}}, kThreeProjects);
  EXPECT_THROW(store().open_and_position(), AbortCalled);
}

TEST_F(RecordStoreTest, MissingTablesStopWithTheirContexts) {
  EXPECT_THROW(
      {
        try {
          store().open_and_position();
        } catch (const AbortCalled& stop) {
          EXPECT_NE(std::string(stop.what()).find(": Drawing database open"), std::string::npos);
          throw;
        }
      },
      AbortCalled);
  office.create(kFiveDrawings, kThreeProjects);
  std::filesystem::remove(office.file(".PDB"));
  StoreRig second(office);
  try {
    second.store.open_and_position();
    FAIL() << "no stop";
  } catch (const AbortCalled& stop) {
    EXPECT_NE(std::string(stop.what()).find(": Prj DB open failed."), std::string::npos);
  }
}

TEST_F(RecordStoreTest, MissingProjectIsReportedAndTheRecordStaysViewable) {
  open({{"GONE", "G100"}, {"GONE", "G200"}, {"TUNNEL", "T100"}},
       {{"BRIDGE", "C", "BRIDGE"}, {"TUNNEL", "T", "TUN"}});
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(store().current_record().drawing_name, "G100    ");
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0],
            (Message{"Warning:", "GONE     not found in project database"}));
  EXPECT_EQ(rig.projects.current.name, "");
  EXPECT_EQ(rig.projects.current.drive, "");
  // The next record of the same missing project does not warn again.
  store().next_record();
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(rig.messages.shown.size(), 1u);
  store().next_record();
  EXPECT_EQ(rig.projects.current.name, "TUNNEL  ");
  EXPECT_EQ(rig.projects.current.directories[0], "TUN     ");
}

TEST_F(RecordStoreTest, ProjectRowMarkedDeletedIsStillFound) {
  open({{"DAM", "D100"}}, {{"DAM", "D", "OLD", true}, {"DAM", "E", "NEW"}});
  EXPECT_EQ(rig.projects.current.name, "DAM     ");
  EXPECT_EQ(rig.projects.current.drive, "D");
  EXPECT_TRUE(rig.messages.shown.empty());
}

TEST_F(RecordStoreTest, CloseAndOpenAgainReadsTheTablesAfresh) {
  open();
  store().current_record().drawing_name = "B300";
  store().insert_current_record();
  store().close();
  EXPECT_FALSE(store().is_open());
  store().open_and_position();
  EXPECT_EQ(store().record_count(), 6);
  EXPECT_EQ(current(), 3);
}

TEST(DrawingRecordTest, CopyTakesEveryFieldAndTheRecordNumber) {
  DrawingRecord source;
  source.drawing_name = "A100    ";
  source.project = "DAM     ";
  source.hours = 3;
  source.minutes = 4;
  source.seconds = 5;
  source.general_fields[2] = "x";
  source.notes = "n";
  source.path = "@PROJECT";
  source.record_number = 77;
  DrawingRecord destination;
  copy_record(destination, source);
  EXPECT_EQ(destination, source);
}

}  // namespace
}  // namespace tessary::db

namespace tessary::db::testing {
namespace {

TEST(RecordStoreAppendTest, AnEmptyDatabaseOpensForAppendAndTakesRecordsAndProjects) {
  TempOffice office;
  office.create({}, {});
  {
    StoreRig rig(office);
    rig.store.open_for_append();  // the program itself stops on an empty database
    ASSERT_TRUE(rig.store.is_open());
    EXPECT_EQ(rig.store.record_count(), 0);
    ProjectRecord project;
    project.name = "PUMPS";
    project.drive = "C";
    project.directories[0] = "PLANS";
    ASSERT_EQ(append_project(rig.store, project).status, dbase::Status::ok);
    DrawingRecord& record = rig.store.current_record();
    record.drawing_name = "PS-100";
    record.project = "PUMPS";
    record.path = "C:\\PLANS\\PUMPS\\";
    ASSERT_EQ(rig.store.insert_current_record(), 0);
    rig.store.close();
  }
  StoreRig again(office);
  ASSERT_EQ(again.store.open_and_position(), 0);
  EXPECT_EQ(again.store.current_record().drawing_name, "PS-100  ");
  EXPECT_EQ(again.store.current_record().path.substr(0, 15), "C:\\PLANS\\PUMPS\\");
  EXPECT_EQ(again.projects.current.name, "PUMPS   ");
  EXPECT_EQ(again.projects.current.directories[0], "PLANS   ");
}

}  // namespace
}  // namespace tessary::db::testing
