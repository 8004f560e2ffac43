// Two stations on one drawing database: Tessary runs side by side with the
// test, which acts as the other station through the table library, holding
// a row's lock as any writer does while it changes the row. Every change a
// station makes must reach the row as it stands on disk, and a station
// started while another deletes must come up on a real record.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <regex>

#include "db/table_library/file_lock.h"
#include "scenario/scenario_station_fixture.h"
#include "shell/message_texts.h"

namespace tessary::scenario::stations {
namespace {

using dbase::Status;
namespace texts = shell::shared_database_text;

// Index order: BRIDGE7 BR-001 (row 2), BRIDGE7 BR-002 (1), DAM3 DM-100 (3).
constexpr char kDrawings[] =
    "DWGNAME,PROJECT,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,GEN1,NOTES,DWGPATH\n"
    "BR-002,BRIDGE7,Deck details,1,5,0,Deck reinforcement,Deck,,C:\\PLANS\n"
    "BR-001,BRIDGE7,Location and survey,2,30,0,Location plan,General,Survey 11/92,C:\\PLANS\n"
    "DM-100,DAM3,Spillway,0,0,9,,Spillway,,C:\\PLANS\n";
constexpr char kProjects[] = "PROJECT,DRIVE,DESC1,DIR1\nBRIDGE7,C,Bridge 7,BRIDGE7\nDAM3,C,Dam 3,DAM3\n";
constexpr std::int32_t kShownRow = 2;  // BR-001, where a station starts

// Edit > OK with a changed description, on the record shown at start.
constexpr char kEditFirstRecord[] = "key Alt+W\nkey R\nkey D\nkey E\ntype Z\nkey Alt+O\n";

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// "BIG" drawings D0001, D0002, ...: row n stands n-th in index order.
std::string numbered_drawings(int rows) {
  std::string csv = "DWGNAME,PROJECT,LOOKUP\n";
  char line[64];
  for (int row = 1; row <= rows; ++row) {
    std::snprintf(line, sizeof line, "D%04d,BIG,Drawing %d\n", row, row);
    csv += line;
  }
  return csv;
}

std::string numbered_name(int row) {
  char name[16];
  std::snprintf(name, sizeof name, "D%04d", row);
  return name;
}

using TwoStations = StationsTest;

// The test holds the shown row's lock; the station's change waits for it;
// the test deletes the drawing as another station would and lets go.
TEST_F(TwoStations, ADrawingDeletedWhileAStationChangesItIsNeverWrittenBack) {
  struct Case {
    const char* what;
    bool check_out;  // a pending check-out of the shown drawing
    const char* steps;
  };
  const Case cases[] = {
      {"Edit > OK", false, kEditFirstRecord},
      {"check-in storing its time", true, "key Y\nkey Tab\nkey Enter\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    make_office(kDrawings, kProjects);
    if (test.check_out) {
      office().write_file("OFFICE.CIO", store::checkout_bytes("BRIDGE7", "BR-001",
                                                            store::now_seconds() - 7200, kShownRow));
    }
    OfficeTables tables(office().directory());
    ASSERT_TRUE(tables.drawings && tables.index);
    ASSERT_EQ(tables.drawings->hold_row_lock(kShownRow), Status::ok);

    const auto station_b = station("ST02");
    RunningScenario running = station_b->start(std::string(test.steps) +
                                               "key Enter\ntext after.txt\nkey Escape\n" + kQuit);
    ASSERT_TRUE(wait_for_lock_waiter(office_file("OFFICE.DDB"))) << "the station never waited for the row";
    ASSERT_EQ(tables.drawings->mark_deleted(kShownRow), Status::ok);
    ASSERT_EQ(tables.index->remove_key(db::drawing_key("BRIDGE7", "BR-001"), kShownRow), Status::ok);
    tables.drawings->release_row_lock();
    const ScenarioResult result = running.wait();

    ASSERT_EQ(result.exit_code, 0) << result.output();
    EXPECT_EQ(count_messages(result, "Warning:", texts::kDrawingDeleted), 1) << result.output();
    EXPECT_TRUE(tables.deleted(kShownRow)) << "the deleted drawing came back";
    EXPECT_TRUE(Scenario::contains_text(station_b->screen_texts("after.txt"), " BR-002  "));
    if (test.check_out) EXPECT_FALSE(office().exists("OFFICE.TIM")) << "a check-in of a deleted drawing was logged";
    std::string report;
    EXPECT_TRUE(check_clean(report)) << report;
  }
}

// The test, as station A, changes the lookup name while station B's OK waits.
TEST_F(TwoStations, AnEditOverAnotherStationsChangeAsksFirst) {
  struct Case {
    const char* what;
    const char* answer;
    const char* answer_word;
    const char* stored_lookup;
  };
  const Case cases[] = {
      {"No keeps station A's record and shows it", "key N\n", "no", "From A"},
      {"Yes overwrites it", "key Y\n", "yes", "From B"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    make_office(kDrawings, kProjects);
    OfficeTables tables(office().directory());
    ASSERT_TRUE(tables.drawings && tables.index);
    ASSERT_EQ(tables.drawings->hold_row_lock(kShownRow), Status::ok);

    const auto station_b = station("ST02");
    RunningScenario running = station_b->start(
        std::string("key Alt+W\nkey R\nkey D\nkey E\nkey Tab\nkey Tab\nkey Ctrl+Y\ntype From B\nkey Alt+O\n") +
        test.answer + "text after.txt\nkey Escape\n" + kQuit);
    ASSERT_TRUE(wait_for_lock_waiter(office_file("OFFICE.DDB"))) << "the station never waited for the row";
    // Station A's edit: the row as it stands, with another lookup name.
    ASSERT_EQ(tables.drawings->read_row(kShownRow), Status::ok);
    tables.drawings->clear_write_buffer();
    for (int field = 0; field < tables.drawings->field_count(); ++field) {
      std::string text;
      tables.drawings->get_field(field, text);
      tables.drawings->put_field(field, text);
    }
    tables.drawings->put_field(db::drawing_field::lookup_name, "From A");
    ASSERT_EQ(tables.drawings->write_row(kShownRow, dbase::WriteMode::overwrite).status, Status::ok);
    tables.drawings->release_row_lock();
    const ScenarioResult result = running.wait();

    ASSERT_EQ(result.exit_code, 0) << result.output();
    const auto alerts = result.events("alert");
    ASSERT_EQ(alerts.size(), 1u) << result.output();
    EXPECT_EQ(alerts[0][1], "Drawing BR-001 was changed at another station.");
    EXPECT_EQ(alerts[0][2], texts::kOverwriteQuestion);
    EXPECT_EQ(alerts[0][3], test.answer_word);
    EXPECT_EQ(tables.field(kShownRow, db::drawing_field::lookup_name),
              std::string(test.stored_lookup) + blanks(30 - std::string(test.stored_lookup).size()));
    EXPECT_TRUE(Scenario::contains_text(station_b->screen_texts("after.txt"), test.stored_lookup));
    std::string report;
    EXPECT_TRUE(check_clean(report)) << report;
  }
}

TEST_F(TwoStations, OneStationAloneNeverSeesTheQuestion) {
  make_office(kDrawings, kProjects);
  office().write_file("OFFICE.CIO", store::checkout_bytes("BRIDGE7", "BR-001",
                                                        store::now_seconds() - 7200, kShownRow));
  const auto station_a = station("ST01");
  // Check-in, then two edits of the same record, then one after a step.
  const ScenarioResult result = station_a->run(
      std::string("key Y\nkey Tab\nkey Enter\n") + kEditFirstRecord +
      "key D\nkey E\ntype Y\nkey Alt+O\nkey N\nkey P\nkey D\nkey E\ntype X\nkey Alt+O\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  ASSERT_EQ(result.events("alert").size(), 1u) << result.output();  // the check-in's own question
  EXPECT_TRUE(result.events("message").empty()) << result.output();
  OfficeTables tables(office().directory());
  EXPECT_EQ(tables.field(kShownRow, db::drawing_field::description), "XYZLocation plan" + blanks(84));
  EXPECT_EQ(tables.field(kShownRow, db::drawing_field::hours), "    4");
}

// Project Update > OK while the test, as another station, holds the project
// row and deletes or changes it.
TEST_F(TwoStations, AProjectUpdateMeetsTheProjectRowAsItStandsNow) {
  struct Case {
    const char* what;
    bool delete_it;  // else its drive becomes E
    const char* answer;
  };
  const Case cases[] = {
      {"deleted meanwhile: never written back", true, "key Enter\n"},
      {"changed meanwhile: No keeps the other station's project", false, "key N\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    make_office(kDrawings, kProjects);
    dbase::TableLibrary library;
    auto projects = library.open_table(office_file("OFFICE.PDB"));
    ASSERT_TRUE(projects.table);
    ASSERT_EQ(projects.table->hold_row_lock(1), Status::ok);  // BRIDGE7

    const auto station_b = station("ST02");
    RunningScenario running = station_b->start(std::string(kRecordWindow) +
                                               "key D\nkey P\nkey Enter\nkey Tab\nkey Ctrl+Y\ntype D\nkey Alt+O\n" +
                                               test.answer + "key Escape\n" + kQuit);
    ASSERT_TRUE(wait_for_lock_waiter(office_file("OFFICE.PDB"))) << "the station never waited for the row";
    if (test.delete_it) {
      ASSERT_EQ(projects.table->mark_deleted(1), Status::ok);
    } else {
      ASSERT_EQ(projects.table->read_row(1), Status::ok);
      projects.table->clear_write_buffer();
      for (int field = 0; field < projects.table->field_count(); ++field) {
        std::string text;
        projects.table->get_field(field, text);
        projects.table->put_field(field, text);
      }
      projects.table->put_field(db::project_field::drive, "E");
      ASSERT_EQ(projects.table->write_row(1, dbase::WriteMode::overwrite).status, Status::ok);
    }
    projects.table->release_row_lock();
    const ScenarioResult result = running.wait();

    ASSERT_EQ(result.exit_code, 0) << result.output();
    projects.table->record_count();
    const Status read = projects.table->read_row(1);
    std::string drive;
    projects.table->get_field(db::project_field::drive, drive);
    if (test.delete_it) {
      EXPECT_EQ(count_messages(result, "Warning:", texts::kProjectDeleted), 1) << result.output();
      EXPECT_EQ(read, Status::deleted) << "the deleted project came back";
      EXPECT_EQ(drive, "C");
    } else {
      const auto alerts = result.events("alert");
      ASSERT_EQ(alerts.size(), 1u) << result.output();
      EXPECT_EQ(alerts[0][1], "Project BRIDGE7 was changed at another station.");
      EXPECT_EQ(read, Status::ok);
      EXPECT_EQ(drive, "E");
    }
  }
}

// The test deletes the first 200 drawings from the front of the index while
// a station starts, holding each row's lock until its turn as a deleting
// station would: every row the station finds first is gone by the time it
// reads it.
TEST_F(TwoStations, AStationStartedWhileAnotherDeletesComesUpOnARealRecord) {
  constexpr int kRows = 300;
  constexpr int kDeleted = 200;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    make_office(numbered_drawings(kRows), "PROJECT\nBIG\n");
    OfficeTables tables(office().directory());
    ASSERT_TRUE(tables.drawings && tables.index);
    const int fd = ::open(office_file("OFFICE.DDB").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(dbase::lock_range(fd, dbase::records_range(1, kDeleted), dbase::LockKind::exclusive,
                                  dbase::LockWait::wait));
    const std::int64_t header_length = 32 * db::drawing_field::count + 33;
    const std::int64_t record_length = tables.drawings->record_length();

    const auto station_b = station("ST02");
    RunningScenario running =
        station_b->start(std::string(kRecordWindow) + "key D\nkey I\nkey Enter\nkey Escape\n" + kQuit);
    for (int row = 1; row <= kDeleted; ++row) {
      const char flag = '*';
      ASSERT_EQ(::pwrite(fd, &flag, 1, header_length + (row - 1) * record_length), 1);
      ASSERT_EQ(tables.index->remove_key(db::drawing_key("BIG", numbered_name(row)), row), Status::ok);
      dbase::unlock_range(fd, dbase::record_range(row));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
    const ScenarioResult result = running.wait();

    ASSERT_EQ(result.exit_code, 0) << result.output();
    const auto messages = result.events("message");
    ASSERT_EQ(messages.size(), 1u) << result.output();
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(messages[0][2], shown, std::regex("Next/Prev Key (.*) (-?[0-9]+)$")))
        << messages[0][2];
    const int record = std::stoi(shown[2]);
    ASSERT_GE(record, 1) << "an empty record: " << messages[0][2];
    EXPECT_EQ(shown[1].str(), db::drawing_key("BIG", numbered_name(record)));
    std::string report;
    EXPECT_TRUE(check_clean(report)) << report;
  }
}

// kill -9 of a station: while its OK waits for the row, and at random
// moments of a stream of edits and deletes. No row is torn; da-ruve check is
// clean, or what it finds is what reindex repairs.
TEST_F(TwoStations, AStationKilledInTheMiddleOfAnEditLeavesNothingTorn) {
  make_office(kDrawings, kProjects);
  {
    OfficeTables tables(office().directory());
    const std::string before = tables.row(kShownRow);
    ASSERT_EQ(tables.drawings->hold_row_lock(kShownRow), Status::ok);
    const auto station_b = station("ST02");
    RunningScenario running = station_b->start(std::string(kEditFirstRecord) + "key Escape\n" + kQuit);
    ASSERT_TRUE(wait_for_lock_waiter(office_file("OFFICE.DDB")));
    running.kill_now();
    tables.drawings->release_row_lock();
    EXPECT_EQ(tables.row(kShownRow), before);
    std::string report;
    EXPECT_TRUE(check_clean(report)) << report;
  }

  std::mt19937 random(14);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    make_office(numbered_drawings(400), "PROJECT\nBIG\n");
    std::string steps = kRecordWindow;
    for (int step = 0; step < 3000; ++step) {
      switch (random() % 4) {
        case 0: steps += "key N\n"; break;
        case 1: steps += "key D\nkey E\ntype 7\nkey Alt+O\n"; break;
        case 2: steps += "key D\nkey D\n"; break;
        default: steps += "key P\n"; break;
      }
    }
    const auto station_b = station("ST02");
    RunningScenario running = station_b->start(steps + "key Escape\n" + kQuit, {}, 120);
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 700));
    running.kill_now();

    OfficeTables tables(office().directory());
    const dbase::CountResult rows = tables.drawings->record_count();
    ASSERT_EQ(rows.status, Status::ok);
    std::string report;
    if (!check_clean(report)) {
      // Only a deletion caught between its mark and its index entry.
      EXPECT_EQ(report.find("fault:"), std::string::npos) << report;
      ASSERT_EQ(store::run_da_ruve(office(), "reindex OFFICE"), 0);
      EXPECT_TRUE(check_clean(report)) << report;
    }
  }
}

// Two Tessary stations stepping, editing and deleting at once on one table:
// every row ends live with its one index entry, or deleted without one.
TEST_F(TwoStations, TwoStationsStepping2000TimesLeaveEveryRowLiveAndIndexedOrDeletedAndUnindexed) {
  constexpr int kRows = 2000;
  constexpr int kSteps = 2000;
  make_office(numbered_drawings(kRows), "PROJECT\nBIG\n");
  std::vector<std::unique_ptr<Scenario>> stations;
  std::vector<RunningScenario> running;
  const auto started = std::chrono::steady_clock::now();
  for (int number = 1; number <= 2; ++number) {
    std::mt19937 random(static_cast<unsigned>(number));
    std::string steps = kRecordWindow;
    for (int step = 0; step < kSteps; ++step) {
      const unsigned kind = random() % 20;
      if (kind < 7) {
        steps += "key N\n";
      } else if (kind < 10) {
        steps += "key P\n";
      } else if (kind < 16) {
        steps += "key D\nkey E\ntype 7\nkey Alt+O\n";
      } else {
        steps += "key D\nkey D\n";
      }
      // Answers a question or a warning about the other station's work;
      // both keys mean nothing to the Record window.
      steps += "key Y\nkey O\n";
    }
    stations.push_back(station("ST0" + std::to_string(number)));
    running.push_back(stations.back()->start(steps + "key Escape\nkey Escape\n" + kQuit, {}, 240));
  }
  int questions = 0;
  int warnings = 0;
  for (RunningScenario& run : running) {
    const ScenarioResult result = run.wait();
    EXPECT_EQ(result.exit_code, 0) << result.transcript.back();
    questions += static_cast<int>(result.events("alert").size());
    warnings += count_messages(result, "Warning:", texts::kDrawingDeleted);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  OfficeTables tables(office().directory());
  int deleted = 0;
  for (int row = 1; row <= kRows; ++row) deleted += tables.deleted(row) ? 1 : 0;
  std::string report;
  EXPECT_TRUE(check_clean(report)) << report;
  std::printf("two stations x %d steps on %d rows: %.1f s, %d rows deleted, %d questions, %d deleted-elsewhere "
              "warnings\n",
              kSteps, kRows, seconds, deleted, questions, warnings);
}

}  // namespace
}  // namespace tessary::scenario::stations
