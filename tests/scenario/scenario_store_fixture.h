// Drawing databases for the store's scenarios, made with da-ruve beside the
// program, and the 26-byte check-out file written byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "scenario/scenario_harness.h"

namespace tessary::scenario::store {

inline std::filesystem::path da_ruve() { return Scenario::program().parent_path() / "da-ruve"; }

// Runs da-ruve with `arguments` in the scenario's directory; its exit status.
inline int run_da_ruve(const Scenario& scenario, const std::string& arguments) {
  const std::string command = "cd '" + scenario.directory().string() + "' && '" +
                              da_ruve().string() + "' " + arguments + " > da-ruve.log 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// OFFICE.DDB/.NDX/.PDB from CSV texts (header rows included), and the
// station configuration ST01.CFG naming it.
inline void make_office(Scenario& scenario, const std::string& drawings_csv,
                        const std::string& projects_csv) {
  scenario.write_file("drawings.csv", drawings_csv);
  scenario.write_file("projects.csv", projects_csv);
  ASSERT_EQ(run_da_ruve(scenario, "create OFFICE"), 0) << scenario.read_file("da-ruve.log").value_or("");
  ASSERT_EQ(run_da_ruve(scenario, "import OFFICE drawings.csv --projects projects.csv"), 0)
      << scenario.read_file("da-ruve.log").value_or("");
  scenario.write_file("ST01.CFG", "RECW: 10 40\r\nDRWP: C:\\OFFICE\r\nHC: 15\r\nDC: 10\r\n");
}

// The check-out entry: project and drawing (8 characters and a zero byte
// each), the time and the record number, little-endian.
inline std::string checkout_bytes(const std::string& project, const std::string& drawing,
                                  std::int64_t time, std::int32_t record_number) {
  std::string bytes;
  auto name = [&](const std::string& text) {
    std::string padded = text.substr(0, 8);
    padded.resize(8, ' ');
    bytes += padded;
    bytes.push_back('\0');
  };
  auto number = [&](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
  };
  name(project);
  name(drawing);
  number(static_cast<std::uint32_t>(time));
  number(static_cast<std::uint32_t>(record_number));
  return bytes;
}

inline std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace tessary::scenario::store
