// Several stations on one drawing database: the office's files in a
// directory of their own (drive D of every station), each station a headless
// Tessary run with its own scratch directory (drive C), configuration and
// station name; and what the test needs to act as another program on the
// same files: the table library, and a look at who waits for a lock.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/layouts/table_layouts.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_library.h"
#include "scenario/scenario_harness.h"
#include "scenario/scenario_store_fixture.h"

namespace tessary::scenario::stations {

inline constexpr char kQuit[] = "key Alt+E\nkey Q\n";
inline constexpr char kRecordWindow[] = "key Alt+W\nkey R\n";

class StationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
  }

  // OFFICE.DDB/.NDX/.PDB in a fresh office directory, made by da-ruve.
  void make_office(const std::string& drawings_csv, const std::string& projects_csv) {
    office_ = std::make_unique<Scenario>();
    store::make_office(*office_, drawings_csv, projects_csv);
  }

  Scenario& office() const { return *office_; }
  std::filesystem::path office_file(const std::string& name) const { return office_->directory() / name; }

  // A station named `name` whose configuration names D:\OFFICE.
  std::unique_ptr<Scenario> station(const std::string& name) const {
    auto scenario = std::make_unique<Scenario>();
    scenario->set_env("PM_STATION_ID", name);
    scenario->set_env("TZ", "UTC");
    scenario->set_env("TESSARY_DRIVES",
                      "C=" + scenario->directory().string() + ";D=" + office_->directory().string());
    scenario->write_file(name + ".CFG", "RECW: 10 40\r\nDRWP: D:\\OFFICE\r\nHC: 15\r\nDC: 10\r\n");
    return scenario;
  }

  // da-ruve check on the office: its exit status (0 clean, 1 faults); the
  // report is in `report`.
  int check(std::string& report) const {
    const int status = store::run_da_ruve(*office_, "check OFFICE");
    report = office_->read_file("da-ruve.log").value_or("");
    return status;
  }

  // da-ruve check finds nothing at all: no fault and no warning.
  bool check_clean(std::string& report) const {
    return check(report) == 0 && report.find("warning:") == std::string::npos &&
           report.find("fault:") == std::string::npos;
  }

 private:
  std::unique_ptr<Scenario> office_;
};

// The office's tables opened by the test through the table library, as a
// second program on the same files would.
struct OfficeTables {
  explicit OfficeTables(const std::filesystem::path& directory) {
    drawings = std::move(library.open_table(directory / "OFFICE.DDB").table);
    index = std::move(library.open_index(directory / "OFFICE.NDX").index);
  }
  // Row `number` as stored, its deletion flag first.
  std::string row(std::int32_t number) {
    drawings->record_count();
    if (dbase::is_failure(drawings->read_row(number))) return {};
    return std::string(drawings->read_row_bytes());
  }
  std::string field(std::int32_t number, int field_number) {
    drawings->record_count();
    drawings->read_row(number);
    std::string text;
    drawings->get_field(field_number, text);
    return text;
  }
  bool deleted(std::int32_t number) { return row(number).substr(0, 1) == "*"; }

  dbase::TableLibrary library;
  std::unique_ptr<dbase::Table> drawings;
  std::unique_ptr<dbase::Index> index;
};

// Waits until some process waits for a lock on `file` (a line with "->" in
// /proc/locks naming its inode). false after `limit`.
inline bool wait_for_lock_waiter(const std::filesystem::path& file,
                                 std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;
  const std::string inode = ":" + std::to_string(info.st_ino) + " ";
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The transcript's message boxes with this title and text (newlines as the
// transcript writes them, "\n").
inline int count_messages(const ScenarioResult& result, const std::string& title, const std::string& text) {
  std::string escaped;
  for (char character : text) escaped += character == '\n' ? std::string("\\n") : std::string(1, character);
  int count = 0;
  for (const auto& fields : result.events("message")) {
    if (fields.size() >= 3 && fields[1] == title && fields[2] == escaped) ++count;
  }
  return count;
}

}  // namespace tessary::scenario::stations
