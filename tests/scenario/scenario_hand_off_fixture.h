// The AutoCAD hand-off end to end: an office of three drawings made with
// da-ruve, the station ST01 with a renamed field label, and readers for what
// the hand-off leaves behind (the hand-off file, the check-out file, the
// keystrokes handed over).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "db/table_library/dbf_table.h"
#include "db/table_library/table_library.h"
#include "scenario/scenario_harness.h"
#include "scenario/scenario_store_fixture.h"

namespace tessary::scenario::hand_off {

// Index order: DAM3 DM-100 (record 2), DAM3 DM-200 (1), PUMPS P-101 (3).
// DM-100's drawing file exists in a directory with a dot in its name.
inline constexpr char kDrawings[] =
    "DWGNAME,PROJECT,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,GEN1,GEN2,GEN3,GEN4,GEN5,GEN6,NOTES,"
    "DWGPATH\n"
    "DM-200,DAM3,Gate,1,2,3,Gate details,A1,JS,Civil,Draft,Jan,B,Note A,C:\\D.3\n"
    "DM-100,DAM3,Spillway,12,5,7,Spillway plan,A2,KL,Civil,Issued,Feb,C,Note B,C:\\D.3\n"
    "P-101,PUMPS,Pump,0,0,0,Pump room,,,,,,,,@Project\n";
inline constexpr char kProjects[] =
    "PROJECT,DRIVE,DESC1,DIR1,DESC2,DIR2\nDAM3,C,Dam,DAM3,,\nPUMPS,C,Plans,PLANS,Pumps,PUMPS\n";

inline constexpr char kUseDrawing[] = "key Alt+E\nkey U\n";
inline constexpr char kQuit[] = "key Alt+E\nkey Q\n";
inline constexpr char kHandOffFile[] = "ST01.SCR";
inline constexpr char kCheckoutFile[] = "OFFICE.CIO";
inline constexpr char kKeysFile[] = "keys.out";

// A field's text blank-padded to its width, then CR LF.
inline std::string line(const std::string& text, std::size_t width = 0) {
  std::string padded = text;
  if (padded.size() < width) padded.resize(width, ' ');
  return padded + "\r\n";
}

// Lines 1 to 16 of DM-100 (record 2) as the drawing table holds it.
inline std::string dm100_record_lines() {
  return line("DM-100", 8) + line("DAM3", 8) + line("Spillway", 30) + line("00012") + line("05") +
         line("07") + line("Spillway plan", 100) + line("A2", 16) + line("KL", 16) +
         line("Civil", 16) + line("Issued", 16) + line("Feb", 16) + line("C", 16) +
         line("Note B", 100) + line("ST01") + line("-TS-");
}

// Lines 21 to 26 under ST01.CFG, which renames the third label.
inline std::string field_label_lines() {
  return line("Assembly        ") + line("Designer Name   ") + line("Part No         ") +
         line("Drawing Status  ") + line("Due Dates       ") + line("Revision Level  ");
}

class HandOffScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists())
      GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
    scenario.set_env("PM_STATION_ID", "ST01");
    scenario.set_env("TZ", "UTC");
    scenario.set_env("TESSARY_KEYS_OUT", kKeysFile);
    store::make_office(scenario, kDrawings, kProjects);
    scenario.write_file("ST01.CFG", "RECW: 10 40\r\nDRWP: C:\\OFFICE\r\nFLD3: Part No\r\n");
    std::filesystem::create_directories(scenario.directory() / "D.3");
    scenario.write_file("D.3/DM-100.DWG", "AC1009");
  }

  // Runs and checks that the program ended through a completed hand-off or
  // Quit; before_s and after_s take the clock around the run.
  ScenarioResult run_to_end(const std::string& script, const std::string& mode) {
    before_s = store::now_seconds();
    ScenarioResult result = scenario.run(script, {mode});
    after_s = store::now_seconds();
    EXPECT_EQ(result.exit_code, 0) << result.output();
    EXPECT_TRUE(result.has_transcript_line("exit\t0\tThank you for using Tessary."))
        << result.output();
    return result;
  }

  std::string hand_off_file() const { return scenario.read_file(kHandOffFile).value_or("<none>"); }

  // The check-out entry must name this drawing, with a time taken during the
  // run.
  void expect_checked_out(const std::string& project, const std::string& drawing,
                          std::int32_t record_number) const {
    const std::string bytes = scenario.read_file(kCheckoutFile).value_or("");
    ASSERT_EQ(bytes.size(), 26u);
    const std::string expected = store::checkout_bytes(project, drawing, 0, record_number);
    EXPECT_EQ(bytes.substr(0, 18), expected.substr(0, 18));
    EXPECT_EQ(bytes.substr(22, 4), expected.substr(22, 4));
    std::uint32_t time = 0;
    for (int index = 3; index >= 0; --index) {
      time = (time << 8) | static_cast<std::uint8_t>(bytes[18 + static_cast<std::size_t>(index)]);
    }
    EXPECT_GE(static_cast<std::int64_t>(time), before_s);
    EXPECT_LE(static_cast<std::int64_t>(time), after_s);
  }

  // Rows of the time log as (project, drawing) texts.
  std::vector<std::string> time_log_drawings() const {
    std::vector<std::string> rows;
    dbase::TableLibrary library;
    dbase::OpenedTable opened = library.open_table(scenario.directory() / "OFFICE.TIM");
    if (opened.status != dbase::Status::ok) return rows;
    const dbase::CountResult count = opened.table->record_count();
    for (std::int32_t row = 1; row <= count.count; ++row) {
      opened.table->read_row(row);
      std::string project;
      std::string drawing;
      opened.table->get_field(0, project);
      opened.table->get_field(1, drawing);
      rows.push_back(project + drawing);
    }
    return rows;
  }

  Scenario scenario;
  std::int64_t before_s = 0;
  std::int64_t after_s = 0;
};

}  // namespace tessary::scenario::hand_off
