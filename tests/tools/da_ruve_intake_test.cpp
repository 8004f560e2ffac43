// da-ruve intake as an office runs it on its archive: records with
// title-block fields from folders of drawings made by our writer, second
// runs and --update, bad files and maps, a read-only share, a station
// editing the database meanwhile and runs killed at random moments.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "db/layouts/table_layouts.h"
#include "db/record_store.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/table_library.h"
#include "platform/dos_path.h"
#include "shell/program_abort.h"
#include "shell/settings.h"
#include "support/temp_directory.h"
#include "tools/command_outcome.h"
#include "tools/title_block_drawings.h"

namespace tessary::da_ruve {
namespace {

namespace fs = std::filesystem;

using test_support::Outcome;
using test_support::read_bytes;

class IntakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(TESSARY_BINARY_DIR) / "bin" / "da-ruve";
    ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
    ASSERT_EQ(run("create OFFICE").status, 0);
  }

  // Runs da-ruve in the office with drive C mapped to it.
  Outcome run(const std::string& arguments, const std::string& prefix = "") {
    const std::string command = "cd '" + office_.string() + "' && TESSARY_DRIVES='C=" + office_.string() + "' " +
                                prefix + "'" + program_.string() + "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_bytes(office_ / "out.txt"),
            read_bytes(office_ / "err.txt")};
  }

  void drawing(const std::string& relative, const test_support::TitleBlockValues& values = {}) {
    fs::create_directories((office_ / relative).parent_path());
    ASSERT_TRUE(test_support::write_title_block_drawing(office_ / relative, values)) << relative;
  }

  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((office_ / relative).parent_path());
    std::ofstream(office_ / relative, std::ios::binary) << text;
  }

  std::string database_bytes() {
    return read_bytes(office_ / "OFFICE.DDB") + read_bytes(office_ / "OFFICE.NDX") + read_bytes(office_ / "OFFICE.PDB");
  }

  // The exported drawing rows by "PROJECT/NAME", each a count of rows.
  std::map<std::string, int> recorded_keys() {
    const Outcome exported = run("export OFFICE");
    std::map<std::string, int> keys;
    std::istringstream lines(exported.output);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      const std::size_t first = line.find(',');
      const std::size_t second = line.find(',', first + 1);
      ++keys[line.substr(first + 1, second - first - 1) + "/" + line.substr(0, first)];
    }
    return keys;
  }

  test_support::TempDirectory scratch_{"tessary-intake"};
  fs::path office_ = scratch_.path();
  fs::path program_;
};

constexpr char kMap[] =
    "; the title block of the office\n"
    "DESCRIPT = TITLE\n"
    "gen2 = drawn\n"
    "GEN6 = REVBOX:REV\n"
    "GEN1 = OFFICE\n";

TEST_F(IntakeTest, FoldersOfDrawingsBecomeRecordsWithTitleBlockFieldsAndThumbnails) {
  drawing("PLANS/PUMPS/PS-100.DWG", {"SITE PLAN", "J. HARDING", "B"});
  drawing("PLANS/PUMPS/ps-101.dwg", {"PUMP HALL, PLAN", "A. NOVAK", "D"});
  drawing("PLANS/BRIDGE7/BR-001.DWG", {"LOCATION", "L. MOREAU", "A"});
  write("PLANS/BRIDGE7/NOTES.TXT", "not a drawing");
  write("MAP.TXT", kMap);
  const std::string drawing_before = read_bytes(office_ / "PLANS/PUMPS/PS-100.DWG");

  const Outcome outcome = run("intake OFFICE PLANS --map MAP.TXT --thumbnails");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("project BRIDGE7 added\nproject PUMPS added\n"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("intake: 3 files seen, 3 added, 0 updated, 0 skipped, 0 refused ("), std::string::npos)
      << outcome.output;

  const Outcome exported = run("export OFFICE");
  EXPECT_EQ(exported.output,
            "DWGNAME,PROJECT,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,GEN1,GEN2,GEN3,GEN4,GEN5,GEN6,NOTES,DWGPATH\n"
            "BR-001,BRIDGE7,,0,0,0,LOCATION,ACME,L. MOREAU,,,,A,,C:\\PLANS\\BRIDGE7\\\n"
            "PS-100,PUMPS,,0,0,0,SITE PLAN,ACME,J. HARDING,,,,B,,C:\\PLANS\\PUMPS\\\n"
            "PS-101,PUMPS,,0,0,0,\"PUMP HALL, PLAN\",ACME,A. NOVAK,,,,D,,C:\\PLANS\\PUMPS\\\n");
  EXPECT_EQ(run("export OFFICE --projects").output,
            "PROJECT,DRIVE,DESC1,DIR1,DESC2,DIR2,DESC3,DIR3,DESC4,DIR4,DESC5,DIR5,DESC6,DIR6\n"
            "BRIDGE7,C,,PLANS,,BRIDGE7,,,,,,,,\n"
            "PUMPS,C,,PLANS,,PUMPS,,,,,,,,\n");
  EXPECT_EQ(run("check OFFICE").status, 0);
  for (const char* wallet : {"PLANS/PUMPS/PS-100.FV0", "PLANS/BRIDGE7/BR-001.FV0"}) {
    EXPECT_TRUE(fs::is_regular_file(office_ / wallet)) << wallet;
  }
  EXPECT_EQ(read_bytes(office_ / "PLANS/PUMPS/PS-100.DWG"), drawing_before);  // drawings are only read
}

TEST_F(IntakeTest, ProjectCodesTheDryRunAndBytesKeptAsTheDrawingStoresThem) {
  drawing("ARCHIVE/OLD/A1.DWG", {"TWO\r\nLINES", "J\x99RG", "A"});
  write("MAP.TXT", "GEN2 = DRAWN\nDESCRIPT = TITLE\n");
  const std::string before = database_bytes();
  Outcome outcome = run("intake OFFICE ARCHIVE --project oldjobs --map MAP.TXT --dry-run");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output.substr(0, outcome.output.find("intake (dry run")),
            "add OLDJOBS/A1 C:\\ARCHIVE\\OLD\\ DESCRIPT='TWO  LINES' GEN2='J\x99RG'\nproject OLDJOBS would be added\n");
  EXPECT_EQ(database_bytes(), before);

  outcome = run("intake OFFICE ARCHIVE --project oldjobs --map MAP.TXT");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  dbase::TableLibrary library(4);
  auto table = library.open_table(office_ / "OFFICE.DDB");
  ASSERT_EQ(table.table->read_row(1), dbase::Status::ok);
  EXPECT_EQ(table.table->field_view(db::drawing_field::general_1 + 1).substr(0, 4), "J\x99RG");  // code page 437
  EXPECT_EQ(table.table->field_view(db::drawing_field::project), "OLDJOBS ");
}

TEST_F(IntakeTest, ASecondRunSkipsAndUpdateRefreshesOnlyTheMappedFields) {
  drawing("PLANS/PUMPS/PS-100.DWG", {"SITE PLAN", "J. HARDING", "B"});
  write("MAP.TXT", kMap);
  ASSERT_EQ(run("intake OFFICE PLANS --map MAP.TXT").status, 0);
  {
    // A station books time and writes notes on the record.
    dbase::TableLibrary library(4);
    auto table = library.open_table(office_ / "OFFICE.DDB");
    ASSERT_EQ(table.table->read_row(1), dbase::Status::ok);
    table.table->clear_write_buffer();
    for (int field = 0; field < db::drawing_field::count; ++field) {
      table.table->put_field(field, std::string(table.table->field_view(field)));
    }
    table.table->put_field(db::drawing_field::hours, 12.0);
    table.table->put_field(db::drawing_field::notes, "Checked by DM");
    ASSERT_EQ(table.table->write_row(1, dbase::WriteMode::overwrite).status, dbase::Status::ok);
  }
  drawing("PLANS/PUMPS/PS-100.DWG", {"SITE PLAN REVISED", "J. HARDING", "C"});

  Outcome outcome = run("intake OFFICE PLANS --map MAP.TXT");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("recorded already, skipped:\n  PUMPS/PS-100 ("), std::string::npos) << outcome.output;
  EXPECT_NE(run("export OFFICE").output.find(",SITE PLAN,"), std::string::npos);

  outcome = run("intake OFFICE PLANS --map MAP.TXT --update");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("0 added, 1 updated, 0 skipped"), std::string::npos) << outcome.output;
  EXPECT_NE(run("export OFFICE").output.find(
                "PS-100,PUMPS,,12,0,0,SITE PLAN REVISED,ACME,J. HARDING,,,,C,Checked by DM,C:\\PLANS\\PUMPS\\\n"),
            std::string::npos)
      << run("export OFFICE").output;
  EXPECT_EQ(run("check OFFICE").status, 0);
}

TEST_F(IntakeTest, FilesThatCannotBeRecordsAreListedAndTheRunGoesOn) {
  drawing("PLANS/PUMPS/PS-100.DWG");
  drawing("PLANS/PUMPS/PS-101.DWG");
  const std::string whole = read_bytes(office_ / "PLANS/PUMPS/PS-101.DWG");
  write("PLANS/PUMPS/PS-101.DWG", whole.substr(0, whole.size() / 3));  // truncated
  write("PLANS/PUMPS/JUNK.DWG", "this is no drawing");
  drawing("PLANS/PUMPS/A 100.DWG");
  drawing("PLANS/PUMPS/TOOLONGNAME.DWG");
  drawing("PLANS/PUMPS/CON.DWG");
  drawing("PLANS/New Folder/X1.DWG");
  drawing("PLANS/Jobs/J1.DWG");
  drawing("PLANS/JOBS/J2.DWG");  // C:\PLANS\JOBS\ is this folder, never Jobs
  fs::create_symlink(office_ / "PLANS", office_ / "PLANS/PUMPS/LOOP");
  fs::create_symlink("SELF", office_ / "PLANS/SELF");  // a link to itself
  test_support::TempDirectory outside("tessary-intake-outside");
  fs::create_directories(outside.path() / "X");
  ASSERT_TRUE(test_support::write_title_block_drawing(outside.path() / "X/OUT.DWG"));

  const Outcome outcome = run("intake OFFICE PLANS '" + outside.path().string() + "'");
  EXPECT_EQ(outcome.status, 1) << outcome.output << outcome.errors;
  const std::string pumps = "PLANS/PUMPS/";  // as the folder was given
  const std::pair<std::string, std::string> refusals[] = {
      {pumps + "A 100.DWG", "the file name has characters DOS does not allow"},
      {pumps + "CON.DWG", "the file name is the name of a DOS device"},
      {pumps + "JUNK.DWG", "cannot be read as a drawing: "},
      {pumps + "LOOP", "a symbolic link back into a folder already walked"},
      {pumps + "PS-101.DWG", "cannot be read as a drawing: "},
      {pumps + "TOOLONGNAME.DWG", "the name is longer than the drawing name's 8 characters"},
      {"PLANS/New Folder/X1.DWG", "the folder name 'NEW FOLDER' has characters DOS does not allow"},
      {"PLANS/SELF", "cannot be read: "},
      {"PLANS/Jobs/J1.DWG", "the folder's DOS path C:\\PLANS\\JOBS leads to another folder (names that differ only in case)"},
      {(outside.path() / "X/OUT.DWG").string(), "the folder lies under no mapped drive"},
  };
  for (const auto& [file, reason] : refusals) {
    EXPECT_NE(outcome.errors.find("  " + file + ": " + reason), std::string::npos) << file << "\n" << outcome.errors;
  }
  EXPECT_NE(outcome.errors.find("the drive map (TESSARY_DRIVES):\n  C: = " + office_.string() + "\n"),
            std::string::npos)
      << outcome.errors;
  EXPECT_EQ(recorded_keys(), (std::map<std::string, int>{{"JOBS/J2", 1}, {"PUMPS/PS-100", 1}}));
  EXPECT_EQ(run("check OFFICE").status, 0);
}

TEST_F(IntakeTest, ADrawingWhoseInsertsMultiplyWithoutEndIsRefusedAndTheRunGoesOn) {
  drawing("PLANS/PUMPS/PS-100.DWG");
  fs::create_directories(office_ / "PLANS/PUMPS");
  ASSERT_TRUE(test_support::write_multiplying_insert_drawing(office_ / "PLANS/PUMPS/PS-666.DWG"));
  write("TB.MAP", kMap);
  const Outcome outcome = run("intake OFFICE PLANS --map TB.MAP");
  EXPECT_EQ(outcome.status, 1) << outcome.output << outcome.errors;
  EXPECT_NE(outcome.errors.find("  PLANS/PUMPS/PS-666.DWG: its block inserts multiply past what a title block reading takes"),
            std::string::npos)
      << outcome.errors;
  EXPECT_EQ(recorded_keys(), (std::map<std::string, int>{{"PUMPS/PS-100", 1}}));
}

TEST_F(IntakeTest, BadMapsAndCommandLinesAreRefusedBeforeAnythingIsWritten) {
  drawing("PLANS/PUMPS/PS-100.DWG");
  const std::string before = database_bytes();
  const std::pair<const char*, const char*> maps[] = {
      {"DESCRIPT = TITLE\nDESIGNER = DRAWN\n", "MAP.TXT line 2: no field DESIGNER in the drawing table"},
      {"HOURS = TIME\n", "MAP.TXT line 1: HOURS is not filled from a title block"},
      {"DESCRIPT TITLE\n", "MAP.TXT line 1: no '=' between a field and a tag"},
      {"DESCRIPT = TITLE\ndescript = DRAWN\n", "MAP.TXT line 2: DESCRIPT is given twice"},
      {"DESCRIPT = TITEL\n", "map line 1: no drawing carries the tag TITEL: nothing taken in"},
      {"GEN6 = TB:REV\n", "map line 1: no drawing carries the tag REV in block TB: nothing taken in"},
  };
  for (const auto& [map, error] : maps) {
    SCOPED_TRACE(map);
    write("MAP.TXT", map);
    const Outcome outcome = run("intake OFFICE PLANS --map MAP.TXT");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors.rfind(std::string("da-ruve intake: ") + error, 0), 0u) << outcome.errors;
    EXPECT_EQ(database_bytes(), before);
  }
  for (const char* arguments : {"OFFICE", "OFFICE PLANS --project A --project-from-folder",
                                "OFFICE PLANS --project TOOLONGCODE", "MISSING PLANS", "OFFICE PLANS --map NONE.TXT"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(run(std::string("intake ") + arguments).status, 2);
    EXPECT_EQ(database_bytes(), before);
  }
  EXPECT_EQ(run("intake --help").status, 0);
}

TEST_F(IntakeTest, ADatabaseOnAReadOnlyShareIsRefused) {
  if (std::system("unshare -rm true > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no user namespaces here to mount the office read-only";
  }
  drawing("PLANS/PUMPS/PS-100.DWG");
  const std::string before = database_bytes();
  const std::string directory = office_.string();
  const Outcome outcome = run("intake OFFICE PLANS", "unshare -rm sh -c \"mount --bind '" + directory + "' '" +
                                                         directory + "' && mount -o remount,bind,ro '" + directory +
                                                         "' '" + directory + "' && exec \\\"\\$0\\\" \\\"\\$@\\\"\" ");
  EXPECT_EQ(outcome.status, 2) << outcome.output << outcome.errors;
  EXPECT_NE(outcome.errors.find("can only be read here: nothing taken in"), std::string::npos) << outcome.errors;
  EXPECT_EQ(database_bytes(), before);
}

// A station of the program on the same database: it adds records and
// edits one, through the record store, until told to stop.
class StationMessages final : public db::StoreMessages {
 public:
  void show_message(std::string_view, std::string_view) override {}
};
class StationAbort final : public shell::ProgramAbort {
 public:
  [[noreturn]] void abort_program(int, std::string_view text) override {
    std::fprintf(stderr, "station stopped: %.*s\n", static_cast<int>(text.size()), text.data());
    std::_Exit(3);
  }
};

int run_station(const fs::path& office, const fs::path& stop_file, int& inserted) {
  platform::DriveMap map;
  map.set('C', office);
  const platform::DosPaths paths(map, office, 'C');
  shell::Settings settings;
  settings.drawing_database = "C:\\OFFICE";
  db::ProjectState projects;
  StationMessages messages;
  StationAbort abort;
  db::RecordStore store(settings, paths, projects, messages, abort);
  store.open_and_position();
  inserted = 0;
  while (!fs::exists(stop_file) || inserted < 20) {
    db::DrawingRecord& record = store.current_record();
    record = db::DrawingRecord{};
    record.drawing_name = "ST" + std::to_string(inserted);
    record.project = "STATION";
    store.insert_current_record();
    ++inserted;
    store.read_record(1);  // the first drawing, edited at the station
    store.current_record().notes = "edited " + std::to_string(inserted);
    store.update_current_record();
  }
  store.close();
  return 0;
}

TEST_F(IntakeTest, AStationEditingMeanwhileLosesNothingAndSeesEveryRecordWhole) {
  drawing("PLANS/FIRST/F1.DWG");
  ASSERT_EQ(run("intake OFFICE PLANS").status, 0);  // the record the station edits
  constexpr int kDrawings = 120;
  for (int i = 0; i < kDrawings; ++i) drawing("PLANS/JOB" + std::to_string(i % 4) + "/D" + std::to_string(i) + ".DWG");
  const fs::path stop_file = office_ / "STOP";
  const fs::path count_file = office_ / "STATION.TXT";
  const pid_t station = fork();
  ASSERT_GE(station, 0);
  if (station == 0) {
    int inserted = 0;
    run_station(office_, stop_file, inserted);
    std::ofstream(count_file) << inserted;
    std::_Exit(0);
  }
  const Outcome outcome = run("intake OFFICE PLANS");
  std::ofstream(stop_file) << "stop";
  int status = 0;
  ASSERT_EQ(waitpid(station, &status, 0), station);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_bytes(office_ / "err.txt");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find(std::to_string(kDrawings) + " added"), std::string::npos) << outcome.output;

  const int inserted = std::stoi(read_bytes(count_file));
  const std::map<std::string, int> keys = recorded_keys();
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(1 + kDrawings + inserted));
  for (const auto& [key, count] : keys) EXPECT_EQ(count, 1) << key;
  for (int i = 0; i < kDrawings; ++i) EXPECT_EQ(keys.count("JOB" + std::to_string(i % 4) + "/D" + std::to_string(i)), 1u);
  EXPECT_NE(run("export OFFICE").output.find("F1,FIRST,,0,0,0,,,,,,,,edited " + std::to_string(inserted) + ","),
            std::string::npos);
  const Outcome check = run("check OFFICE");
  EXPECT_EQ(check.status, 0) << check.output << check.errors;
}

TEST_F(IntakeTest, KilledAtRandomMomentsTheNextRunCompletesWithoutDuplicates) {
  constexpr int kDrawings = 80;
  for (int i = 0; i < kDrawings; ++i) drawing("PLANS/JOB" + std::to_string(i % 3) + "/K" + std::to_string(i) + ".DWG");
  write("MAP.TXT", "DESCRIPT = TITLE\n");
  std::mt19937 random(25);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t intake = fork();
    ASSERT_GE(intake, 0);
    if (intake == 0) {
      if (chdir(office_.c_str()) != 0) std::_Exit(9);
      setenv("TESSARY_DRIVES", ("C=" + office_.string()).c_str(), 1);
      freopen("/dev/null", "w", stdout);
      execl(program_.c_str(), "da-ruve", "intake", "OFFICE", "PLANS", "--map", "MAP.TXT", "--thumbnails",
            static_cast<char*>(nullptr));
      std::_Exit(9);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 150)(random)));
    kill(intake, SIGKILL);
    int status = 0;
    waitpid(intake, &status, 0);
    if (run("check OFFICE").status != 0) {
      ASSERT_EQ(run("reindex OFFICE").status, 0);
      const Outcome check = run("check OFFICE");
      ASSERT_EQ(check.status, 0) << check.output << check.errors;
    }
  }
  const Outcome last = run("intake OFFICE PLANS --map MAP.TXT --thumbnails");
  ASSERT_EQ(last.status, 0) << last.errors;
  const std::map<std::string, int> keys = recorded_keys();
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(kDrawings));
  for (const auto& [key, count] : keys) EXPECT_EQ(count, 1) << key;
  for (int i = 0; i < kDrawings; ++i) {
    const std::string wallet = "PLANS/JOB" + std::to_string(i % 3) + "/K" + std::to_string(i) + ".FV0";
    EXPECT_TRUE(fs::is_regular_file(office_ / wallet)) << wallet;
  }
  EXPECT_EQ(run("check OFFICE").status, 0);
}

}  // namespace
}  // namespace tessary::da_ruve

namespace tessary::da_ruve {
namespace {

// Description, designer (GEN2) and revision (GEN6) by "PROJECT/NAME", blanks
// at the ends dropped and runs of blanks made one (the demo records keep
// the description as two lines of 50 characters).
std::map<std::string, std::vector<std::string>> title_fields(const fs::path& table_path) {
  auto tidy = [](std::string_view text) {
    std::string out;
    for (char c : text) {
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  dbase::TableLibrary library(4);
  auto table = library.open_table(table_path);
  std::map<std::string, std::vector<std::string>> fields;
  const dbase::CountResult count = table.table->record_count();
  for (std::int32_t row = 1; row <= count.count; ++row) {
    if (table.table->read_row(row) != dbase::Status::ok) continue;
    fields[tidy(table.table->field_view(db::drawing_field::project)) + "/" +
           tidy(table.table->field_view(db::drawing_field::drawing_name))] = {
        tidy(table.table->field_view(db::drawing_field::description)),
        tidy(table.table->field_view(db::drawing_field::general_1 + 1)),
        tidy(table.table->field_view(db::drawing_field::general_1 + 5))};
  }
  return fields;
}

TEST_F(IntakeTest, TheDemoOfficesDrawingsFillDescriptionDesignerAndRevisionThroughTheDocumentedMap) {
  // The map of docs/intake.md, taken from the page so that the page stays right.
  const std::string page = read_bytes(fs::path(TESSARY_SOURCE_DIR) / "docs/intake.md");
  const std::size_t start = page.find("; TITLEBLK.MAP");
  ASSERT_NE(start, std::string::npos);
  std::string map;
  std::istringstream lines(page.substr(start, page.find("```", start) - start));
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(' ') != std::string::npos) map += line.substr(line.find_first_not_of(' ')) + "\n";
  }
  write("TITLEBLK.MAP", map);
  ASSERT_EQ(run("demo DEMO").status, 0);

  const Outcome outcome = run("intake OFFICE DEMO/PLANS --map TITLEBLK.MAP");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const auto taken_in = title_fields(office_ / "OFFICE.DDB");
  const auto demo_records = title_fields(office_ / "DEMO/TESSARY.DDB");
  ASSERT_GE(taken_in.size(), 10u);
  for (const auto& [key, fields] : taken_in) {
    SCOPED_TRACE(key);
    const auto record = demo_records.find(key);
    ASSERT_NE(record, demo_records.end());
    EXPECT_EQ(fields, record->second);  // what the title block says is what the record says
    EXPECT_FALSE(fields[0].empty() || fields[1].empty() || fields[2].empty());
  }
}

}  // namespace
}  // namespace tessary::da_ruve
