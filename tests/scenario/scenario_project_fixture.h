// The office database of the project and record edit scenarios, read back
// with python3-dbf (an independent dBASE reader) and checked with da-ruve.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/python_dbf.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/table_library.h"
#include "scenario/scenario_harness.h"
#include "scenario/scenario_store_fixture.h"

namespace tessary::scenario::project {

inline constexpr char kQuit[] = "key Alt+E\nkey Q\n";
inline constexpr char kRecordWindow[] = "key Alt+W\nkey R\n";

// Index order: BRIDGE7 BR-001 (2), BRIDGE7 BR-002 (1), DAM3 DM-100 (3).
// EMPTY1 has no drawings.
inline constexpr char kDrawings[] =
    "DWGNAME,PROJECT,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,GEN1,NOTES,DWGPATH\n"
    "BR-002,BRIDGE7,Deck details,1,5,0,Deck reinforcement,Deck,,C:\\PLANS\n"
    "BR-001,BRIDGE7,Location and survey,2,30,0,Location plan,General,Survey 11/92,C:\\PLANS\n"
    "DM-100,DAM3,Spillway,0,0,9,,Spillway,,C:\\PLANS\n";
inline constexpr char kProjects[] =
    "PROJECT,DRIVE,DESC1,DIR1\nBRIDGE7,C,Bridge 7,BRIDGE7\nDAM3,C,Dam 3,DAM3\n"
    "EMPTY1,D,Nothing yet,EMPTY\n";

using test_support::DbfRow;
using test_support::python_dbf_available;

// `relative` (a table in the scenario's directory) as python3-dbf reads it.
inline std::vector<DbfRow> read_with_python_dbf(const Scenario& scenario, const std::string& relative) {
  bool ok = false;
  std::vector<DbfRow> rows = test_support::read_with_python_dbf(scenario.directory() / relative, &ok);
  EXPECT_TRUE(ok) << "python3-dbf could not read " << relative;
  return rows;
}

// da-ruve's own check of the table, index and project table.
inline void expect_database_sound(const Scenario& scenario) {
  EXPECT_EQ(store::run_da_ruve(scenario, "check OFFICE"), 0)
      << scenario.read_file("da-ruve.log").value_or("");
}

// Marks rows of OFFICE.PDB deleted, as another station's program would.
inline void mark_projects_deleted(const Scenario& scenario, const std::vector<int>& rows) {
  dbase::TableLibrary library(15);
  dbase::OpenedTable opened = library.open_table(scenario.directory() / "OFFICE.PDB");
  ASSERT_EQ(opened.status, dbase::Status::ok);
  for (const int row : rows) ASSERT_EQ(opened.table->mark_deleted(row), dbase::Status::ok);
}

class ProjectScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
    if (!python_dbf_available()) GTEST_SKIP() << "python3-dbf is not installed";
    scenario.set_env("PM_STATION_ID", "ST01");
  }

  // The office of kDrawings and kProjects.
  void make_office() { store::make_office(scenario, kDrawings, kProjects); }

  Scenario scenario;
};

}  // namespace tessary::scenario::project
