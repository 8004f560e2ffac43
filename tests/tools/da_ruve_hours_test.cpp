// da-ruve hours over time logs made the way the check-in makes them: the
// grouping of sessions (midnight, month and year ends, leap days, zero
// lengths), damaged rows, the check against the records, the CSV as
// python3's csv module reads it, and the chart.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db/layouts/table_layouts.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/table_library.h"
#include "shell/ui_toolkit/graphics/png_image.h"
#include "support/temp_directory.h"
#include "tools/da_ruve_runner.h"

namespace tessary::da_ruve {
namespace {

namespace fs = std::filesystem;

// One time log row; the times without their line end.
struct LogRow {
  std::string project;
  std::string drawing;
  std::string start;
  std::string end;
  std::string diff;
};

// Totals of the office's records: PUMPS PS-101 2:00:00, PS-102 0:30:00,
// DEPOT DP-A10 1:00:00.
const char* office_drawings =
    "PROJECT,DWGNAME,HOURS,MINUTES,SECONDS\n"
    "PUMPS,PS-101,2,0,0\n"
    "PUMPS,PS-102,0,30,0\n"
    "DEPOT,DP-A10,1,0,0\n";

class HoursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(da_ruve_program())) << da_ruve_program() << " is not built";
    scratch_.write_file("drawings.csv", office_drawings);
    ASSERT_EQ(run("create office").status, 0);
    ASSERT_EQ(run("import office drawings.csv").status, 0);
  }

  Outcome run(const std::string& arguments) { return run_da_ruve(scratch_.path(), arguments); }

  // Writes office.TIM as the check-in does: created with its six fields, a
  // row appended per check-in.
  void write_log(const std::vector<LogRow>& rows) {
    const fs::path path = scratch_ / "office.TIM";
    fs::remove(path);
    dbase::TableLibrary library;
    ASSERT_EQ(db::create_time_log(library, path), dbase::Status::ok);
    dbase::OpenedTable log = library.open_table(path);
    ASSERT_EQ(log.status, dbase::Status::ok);
    for (const LogRow& row : rows) {
      log.table->clear_write_buffer();
      log.table->put_field(db::time_log_field::project, row.project);
      log.table->put_field(db::time_log_field::drawing, row.drawing);
      log.table->put_field(db::time_log_field::start, row.start + "\n");
      log.table->put_field(db::time_log_field::end, row.end + "\n");
      log.table->put_field(db::time_log_field::diff, row.diff);
      log.table->put_field(db::time_log_field::notes, "");
      ASSERT_EQ(log.table->write_row(0, dbase::WriteMode::append).status, dbase::Status::ok);
    }
    log.table->close();
  }

  // The CSV with LF line ends, after checking that every line ends CR LF.
  static std::string plain_lines(const std::string& csv) {
    std::string plain;
    for (std::size_t i = 0; i < csv.size(); ++i) {
      if (csv[i] == '\n') {
        EXPECT_TRUE(i > 0 && csv[i - 1] == '\r') << "line without CR LF in " << csv;
      }
      if (csv[i] != '\r') plain += csv[i];
    }
    return plain;
  }

  test_support::TempDirectory scratch_{"tessary-hours"};
};

TEST_F(HoursTest, SessionsCountInThePeriodTheyStartIn) {
  struct Case {
    const char* what;
    std::vector<LogRow> rows;
    const char* arguments;
    const char* csv;
  };
  const Case cases[] = {
      {"past midnight and a month end: the start's day, week and month",
       {{"PUMPS", "PS-101", "Sun Feb 28 23:30:00 1993", "Mon Mar 01 01:00:00 1993", "     1:30: 0"},
        {"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 08:30:00 1993", "     0:30: 0"}},
       "--by month",
       "month,check_ins,hours,seconds,share\n1993-02,1,1:30,5400,75.0\n1993-03,1,0:30,1800,25.0\n"},
      {"the week of Sunday 28 February is the one before Monday's",
       {{"PUMPS", "PS-101", "Sun Feb 28 23:30:00 1993", "Mon Mar 01 01:00:00 1993", "     1:30: 0"},
        {"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 08:30:00 1993", "     0:30: 0"}},
       "--by week",
       "week,check_ins,hours,seconds,share\n1993-W08,1,1:30,5400,75.0\n1993-W09,1,0:30,1800,25.0\n"},
      {"year ends: 1 January 1993 lies in 1992's last ISO week, a New Year's Eve session in 1993",
       {{"PUMPS", "PS-101", "Fri Jan 01 09:00:00 1993", "Fri Jan 01 10:00:00 1993", "     1: 0: 0"},
        {"PUMPS", "PS-101", "Fri Dec 31 22:00:00 1993", "Sat Jan 01 01:00:00 1994", "     3: 0: 0"}},
       "--by week",
       "week,check_ins,hours,seconds,share\n1992-W53,1,1:00,3600,25.0\n1993-W52,1,3:00,10800,75.0\n"},
      {"year ends by month",
       {{"PUMPS", "PS-101", "Fri Dec 31 22:00:00 1993", "Sat Jan 01 01:00:00 1994", "     3: 0: 0"},
        {"PUMPS", "PS-101", "Sat Jan 01 09:00:00 1994", "Sat Jan 01 10:00:00 1994", "     1: 0: 0"}},
       "--by month",
       "month,check_ins,hours,seconds,share\n1993-12,1,3:00,10800,75.0\n1994-01,1,1:00,3600,25.0\n"},
      {"a leap day",
       {{"DEPOT", "DP-A10", "Thu Feb 29 10:00:00 1996", "Thu Feb 29 12:00:00 1996", "     2: 0: 0"}},
       "--by month",
       "month,check_ins,hours,seconds,share\n1996-02,1,2:00,7200,100.0\n"},
      {"a zero-length session is a check-in of no time",
       {{"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 08:00:00 1993", "     0: 0: 0"},
        {"PUMPS", "PS-102", "Mon Mar 01 09:00:00 1993", "Mon Mar 01 09:20:00 1993", "     0:20: 0"}},
       "",
       "project,check_ins,hours,seconds,share\nPUMPS,2,0:20,1200,100.0\n"},
      {"projects by hours, most first; hours rounded to the minute",
       {{"DEPOT", "DP-A10", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 08:00:29 1993", "     0: 0:29"},
        {"PUMPS", "PS-101", "Mon Mar 01 09:00:00 1993", "Mon Mar 01 09:00:31 1993", "     0: 0:31"},
        {"PUMPS", "PS-102", "Mon Mar 01 10:00:00 1993", "Mon Mar 01 10:00:29 1993", "     0: 0:29"}},
       "",
       "project,check_ins,hours,seconds,share\nPUMPS,2,0:01,60,67.4\nDEPOT,1,0:00,29,32.6\n"},
      {"drawings with their projects; names that need quotes",
       {{"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 09:00:00 1993", "     1: 0: 0"},
        {"A,B", "X\"1", "Mon Mar 01 09:00:00 1993", "Mon Mar 01 11:00:00 1993", "     2: 0: 0"}},
       "--by drawing",
       "project,drawing,check_ins,hours,seconds,share\n\"A,B\",\"X\"\"1\",1,2:00,7200,66.7\nPUMPS,PS-101,1,1:00,3600,33.3\n"},
      {"--from and --to take the sessions that start on those days and between",
       {{"PUMPS", "PS-101", "Sun Feb 28 23:30:00 1993", "Mon Mar 01 01:00:00 1993", "     1:30: 0"},
        {"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 09:00:00 1993", "     1: 0: 0"},
        {"PUMPS", "PS-101", "Wed Mar 31 23:00:00 1993", "Thu Apr 01 01:00:00 1993", "     2: 0: 0"},
        {"PUMPS", "PS-101", "Thu Apr 01 00:30:00 1993", "Thu Apr 01 01:00:00 1993", "     0:30: 0"}},
       "--by month --from 1993-03-01 --to 1993-03-31",
       "month,check_ins,hours,seconds,share\n1993-03,2,3:00,10800,100.0\n"},
      {"--project, without regard to case",
       {{"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 09:00:00 1993", "     1: 0: 0"},
        {"DEPOT", "DP-A10", "Mon Mar 01 09:00:00 1993", "Mon Mar 01 10:00:00 1993", "     1: 0: 0"}},
       "--project depot",
       "project,check_ins,hours,seconds,share\nDEPOT,1,1:00,3600,100.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_log(c.rows);
    const Outcome outcome = run(std::string("hours office --csv ") + c.arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(plain_lines(outcome.output), c.csv);
    EXPECT_EQ(outcome.errors, "");
  }
}

TEST_F(HoursTest, TheTableListsDamagedRowsAndTheDrawingsThatDiffer) {
  write_log({
      {"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 10:00:00 1993", "     2: 0: 0"},
      {"PUMPS", "PS-102", "Mon Feb 29 08:00:00 1993", "Mon Feb 29 09:00:00 1993", "     1: 0: 0"},
      {"PUMPS", "PS-102", "Tue Mar 02 08:00:00 1993", "Tue Mar 02 08:10:00 1993", "     0:10: 0"},
      {"DEPOT", "DP-A10", "Tue Mar 02 09:00:00 1993", "Tue Mar 02 10:00:30 1993", "     1: 0:30"},
      {"DEPOT", "DP-Z99", "Tue Mar 02 11:00:00 1993", "Tue Mar 02 11:45:00 1993", "     0:45: 0"},
      {"DEPOT", "DP-A10", "Wed Mar 03 09:00:00 1993", "Wed Mar 03 09:15:00 1993", "    x0:15: 0"},
  });
  const Outcome outcome = run("hours office");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            "office.TIM: 4 check-ins from 1993-03-01 to 1993-03-02, by project\n"
            "\n"
            "Project  Check-ins      Hours   Share\n"
            "PUMPS            2       2:10   55.2%\n"
            "DEPOT            2       1:46   44.8%\n"
            "-------------------------------------\n"
            "Total            4       3:56  100.0%\n"
            "\n"
            "2 rows left out: their texts cannot be read\n"
            "  row 2: Start \"Mon Feb 29 08:00:00 1993\"\n"
            "  row 6: Diff \"    x0:15: 0\"\n"
            "\n"
            "Drawings whose total time differs from the time log by more than a minute:\n"
            "Project  Drawing     Time log       Record  Record - log\n"
            "DEPOT    DP-Z99       0:45:00    no record\n"
            "PUMPS    PS-102       0:10:00      0:30:00      +0:20:00\n");

  // The check alone: the same list, exit 1; the damaged rows on standard error.
  const Outcome check = run("hours office --check");
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.output.rfind("Drawings whose total time differs", 0), 0u) << check.output;
  EXPECT_NE(check.errors.find("row 6: Diff"), std::string::npos) << check.errors;
  const Outcome depot = run("hours office --check --project DEPOT");
  EXPECT_EQ(depot.status, 1);
  EXPECT_EQ(depot.output.find("PS-102"), std::string::npos) << depot.output;
}

TEST_F(HoursTest, ALogThatAgreesWithItsRecordsPassesTheCheck) {
  write_log({
      {"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 09:59:30 1993", "     1:59:30"},
      {"PUMPS", "PS-102", "Tue Mar 02 08:00:00 1993", "Tue Mar 02 08:30:00 1993", "     0:30: 0"},
      {"DEPOT", "DP-A10", "Tue Mar 02 09:00:00 1993", "Tue Mar 02 10:00:00 1993", "     1: 0: 0"},
  });
  const Outcome check = run("hours office --check");
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.output, "");
  // The log's own file name names the database too.
  EXPECT_EQ(run("hours office.TIM --check").status, 0);
  EXPECT_NE(run("hours office").output.find("Every drawing's total time agrees with the time log.\n"),
            std::string::npos);
}

TEST_F(HoursTest, EmptyAndMissingLogs) {
  write_log({});
  const Outcome empty = run("hours office");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.output.rfind("office.TIM: 0 check-ins, by project\n\nNo check-ins to count.\n", 0), 0u)
      << empty.output;
  EXPECT_EQ(plain_lines(run("hours office --csv --by week").output), "week,check_ins,hours,seconds,share\n");
  // The records' time with no log at all is a difference too.
  EXPECT_EQ(run("hours office --check").status, 1);

  fs::remove(scratch_ / "office.TIM");
  const Outcome missing = run("hours office");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.output, "");
  EXPECT_EQ(missing.errors, "da-ruve hours: no time log: office.TIM\n");

  // A table that is not a time log is refused, not misread.
  fs::copy_file(scratch_ / "office.DDB", scratch_ / "office.TIM");
  const Outcome other = run("hours office");
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.errors.find("office.TIM: not a time log"), std::string::npos) << other.errors;
}

TEST_F(HoursTest, ALogCutShortSaysHowManyRowsItLost) {
  write_log({
      {"PUMPS", "PS-101", "Mon Mar 01 08:00:00 1993", "Mon Mar 01 09:59:30 1993", "     1:59:30"},
      {"PUMPS", "PS-102", "Tue Mar 02 08:00:00 1993", "Tue Mar 02 08:30:00 1993", "     0:30: 0"},
      {"DEPOT", "DP-A10", "Tue Mar 02 09:00:00 1993", "Tue Mar 02 10:00:00 1993", "     1: 0: 0"},
  });
  // The file loses its last row and a half, as a copy broken off would.
  const fs::path path = scratch_ / "office.TIM";
  dbase::TableLibrary library;
  dbase::OpenedTable log = library.open_table(path);
  ASSERT_EQ(log.status, dbase::Status::ok);
  const auto record_length = static_cast<std::uintmax_t>(log.table->record_length());
  log.table->close();
  fs::resize_file(path, fs::file_size(path) - 1 - record_length - record_length / 2);

  const std::string said = "2 rows missing: the header counts 3, the file holds 1";
  const Outcome table = run("hours office");
  EXPECT_EQ(table.status, 0);
  EXPECT_NE(table.output.find("office.TIM: 1 check-in from"), std::string::npos) << table.output;
  EXPECT_NE(table.output.find(said), std::string::npos) << table.output;
  for (const char* mode : {"--csv", "--check"}) {
    const Outcome quiet = run(std::string("hours office ") + mode);
    EXPECT_NE(quiet.errors.find(said), std::string::npos) << mode << ": " << quiet.errors;
  }
}

TEST_F(HoursTest, BadArgumentsGiveTwo) {
  write_log({});
  for (const char* arguments : {"--by year", "--from 1993-02-30", "--to 93-03-01", "--from 1993-03-02 --to 1993-03-01",
                                "--chart chart.gif", "--check --csv", "--check --by month"}) {
    SCOPED_TRACE(arguments);
    const Outcome outcome = run(std::string("hours office ") + arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.errors.find("(try da-ruve hours --help)"), std::string::npos) << outcome.errors;
  }
}

// Ten projects over three months: eight of their own in the chart, two as others.
std::vector<LogRow> ten_projects() {
  std::vector<LogRow> rows;
  const char* months[] = {"Jan", "Feb", "Apr"};
  for (int project = 0; project < 10; ++project) {
    for (const char* month : months) {
      const std::string hours = std::to_string(10 - project);
      rows.push_back({"P" + std::to_string(project), "D1", std::string("Mon ") + month + " 04 08:00:00 1993",
                      std::string("Mon ") + month + " 04 18:00:00 1993",
                      std::string(6 - hours.size(), ' ') + hours + ": 0: 0"});
    }
  }
  return rows;
}

TEST_F(HoursTest, TheCsvReadsWithPythonsCsvModule) {
  std::vector<LogRow> rows = ten_projects();
  rows.push_back({"A,B", "X\"1", "Mon Mar 01 09:00:00 1993", "Mon Mar 01 11:00:00 1993", "     2: 0: 0"});
  write_log(rows);
  const Outcome hours = run("hours office --by drawing --csv");
  ASSERT_EQ(hours.status, 0);
  scratch_.write_file("hours.csv", hours.output);
  const std::string script =
      "import csv\n"
      "with open('hours.csv', newline='') as f:\n"
      "    rows = list(csv.DictReader(f))\n"
      "assert len(rows) == 11, rows\n"
      "assert rows[0]['project'] == 'P0' and rows[0]['hours'] == '30:00', rows[0]\n"
      "odd = [r for r in rows if r['project'] == 'A,B']\n"
      "assert odd and odd[0]['drawing'] == 'X\"1', odd\n"
      "assert sum(int(r['seconds']) for r in rows) == 3600 * (3 * 55 + 2)\n"
      "assert abs(sum(float(r['share']) for r in rows) - 100) < 0.5\n"
      "print('read')\n";
  scratch_.write_file("read_csv.py", script);
  const Outcome python = run_in_directory(scratch_.path(), "python3 read_csv.py");
  EXPECT_EQ(python.status, 0) << python.errors;
  EXPECT_EQ(python.output, "read\n");
}

TEST_F(HoursTest, TheChartStacksEightProjectsAndOthers) {
  write_log(ten_projects());
  const Outcome png = run("hours office --by month --chart chart.png");
  ASSERT_EQ(png.status, 0) << png.errors;
  EXPECT_NE(png.output.find("Chart: chart.png\n"), std::string::npos);
  std::string error;
  const std::optional<gfx::IndexedImage> image = gfx::read_png(scratch_ / "chart.png", error);
  ASSERT_TRUE(image.has_value()) << error;
  EXPECT_EQ(image->width, 880);
  EXPECT_EQ(image->height, 520);
  // Every series colour shows: the eight projects' and dark grey for others.
  std::vector<int> counts(16, 0);
  for (std::uint8_t pixel : image->pixels) ++counts[pixel];
  for (int colour : {1, 12, 2, 6, 5, 3, 9, 10, 8}) EXPECT_GT(counts[static_cast<std::size_t>(colour)], 100) << colour;

  const Outcome svg = run("hours office --by month --chart chart.svg");
  ASSERT_EQ(svg.status, 0) << svg.errors;
  const std::string script =
      "import xml.etree.ElementTree as ET\n"
      "root = ET.parse('chart.svg').getroot()\n"
      "texts = [t.text for t in root.iter('{http://www.w3.org/2000/svg}text')]\n"
      "assert 'others' in texts and 'P0' in texts and 'P7' in texts and 'P8' not in texts, texts\n"
      "assert 'Jan' in texts and 'Apr' in texts and 'Mar' in texts and '1993' in texts, texts\n"
      "print('read')\n";
  scratch_.write_file("read_svg.py", script);
  const Outcome python = run_in_directory(scratch_.path(), "python3 read_svg.py");
  EXPECT_EQ(python.status, 0) << python.errors;
  EXPECT_EQ(python.output, "read\n");
}

// A station checking drawings in while the report runs: every report reads
// whole rows only (no row shows as damaged) and the last counts them all.
TEST_F(HoursTest, AReportWhileAStationChecksInReadsWholeRows) {
  write_log({});
  constexpr int kCheckIns = 3000;
  const pid_t station = ::fork();
  ASSERT_GE(station, 0);
  if (station == 0) {
    // As the check-in appends its row: open the log, append, close.
    dbase::TableLibrary library;
    for (int i = 0; i < kCheckIns; ++i) {
      dbase::OpenedTable log = library.open_table(scratch_ / "office.TIM");
      if (log.status != dbase::Status::ok) ::_exit(1);
      log.table->clear_write_buffer();
      log.table->put_field(db::time_log_field::project, "PUMPS");
      log.table->put_field(db::time_log_field::drawing, "PS-101");
      log.table->put_field(db::time_log_field::start, "Mon Mar 01 08:00:00 1993\n");
      log.table->put_field(db::time_log_field::end, "Mon Mar 01 08:01:00 1993\n");
      log.table->put_field(db::time_log_field::diff, "     0: 1: 0");
      if (log.table->write_row(0, dbase::WriteMode::append).status != dbase::Status::ok) ::_exit(2);
      log.table->close();
    }
    ::_exit(0);
  }
  int reports = 0;
  int status = 0;
  for (; reports < 200 && ::waitpid(station, &status, WNOHANG) == 0; ++reports) {
    const Outcome outcome = run("hours office --csv");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.errors, "");
  }
  if (reports == 200) ASSERT_EQ(::waitpid(station, &status, 0), station);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(reports, 0);
  EXPECT_EQ(plain_lines(run("hours office --csv").output),
            "project,check_ins,hours,seconds,share\nPUMPS,3000,50:00,180000,100.0\n");
}

TEST_F(HoursTest, TheDemoOfficesLogAgreesWithItsRecords) {
  ASSERT_EQ(run("demo demo").status, 0);
  const Outcome check = run("hours demo/TESSARY --check");
  EXPECT_EQ(check.status, 0) << check.output << check.errors;
  const Outcome months = run("hours demo/TESSARY --by month --csv");
  ASSERT_EQ(months.status, 0);
  EXPECT_GE(std::count(months.output.begin(), months.output.end(), '\n'), 5) << "a few months of check-ins";
}

}  // namespace
}  // namespace tessary::da_ruve
