// Offices with real drawings for the drawing-window scenarios: records made
// by da-ruve, DWG files written by the project's own writer into C:\PLANS.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scenario/scenario_harness.h"
#include "scenario/scenario_store_fixture.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::scenario::drawings {

inline constexpr char kQuit[] = "key Escape\nkey Escape\nkey Alt+E\nkey Q\n";
inline constexpr char kRecordWindow[] = "key Alt+W\nkey R\n";
inline constexpr char kAcadView[] = "key Alt+V\nkey A\n";

// A square of 100 units with its diagonals and a circle: something to see.
inline dwg::Drawing square_drawing() {
  dwg::Drawing drawing = dwg::new_drawing();
  dwg::EntityListBuilder entities(drawing.entities);
  entities.line({0, 0, 0}, {100, 0, 0});
  entities.line({100, 0, 0}, {100, 100, 0});
  entities.line({100, 100, 0}, {0, 100, 0});
  entities.line({0, 100, 0}, {0, 0, 0});
  entities.line({0, 0, 0}, {100, 100, 0});
  entities.line({0, 100, 0}, {100, 0, 0});
  entities.circle({50, 50}, 25);
  dwg::fit_header_to_entities(drawing);
  return drawing;
}

inline void write_drawing(const Scenario& scenario, const std::string& relative, const dwg::Drawing& drawing) {
  std::string error;
  std::filesystem::create_directories((scenario.directory() / relative).parent_path());
  ASSERT_TRUE(dwg::write_drawing_file(drawing, scenario.directory() / relative, error)) << error;
}

// OFFICE with one record per name (project P1, path C:\PLANS unless the
// name is given with its own path after a comma), a drawing file for each
// of `with_files`, and ST01.CFG with `extra_configuration` lines.
inline void make_drawing_office(Scenario& scenario, const std::vector<std::string>& records,
                                const std::vector<std::string>& with_files,
                                const std::string& extra_configuration = "") {
  std::string csv = "DWGNAME,PROJECT,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,GEN1,NOTES,DWGPATH\n";
  for (const std::string& record : records) {
    const std::size_t comma = record.find(',');
    const std::string name = record.substr(0, comma);
    const std::string path = comma == std::string::npos ? "C:\\PLANS" : record.substr(comma + 1);
    csv += name + ",P1,Lookup " + name + ",0,0,0,,,," + path + "\n";
  }
  store::make_office(scenario, csv, "PROJECT,DRIVE,DESC1,DIR1\nP1,C,Project one,PLANS\n");
  std::filesystem::create_directories(scenario.directory() / "PLANS");
  for (const std::string& name : with_files) write_drawing(scenario, "PLANS/" + name + ".DWG", square_drawing());
  scenario.write_file("ST01.CFG", "RECW: 10 40\r\nDRWP: C:\\OFFICE\r\nHC: 15\r\nDC: 10\r\n" + extra_configuration);
}

// The "drawing redraw" lines of the transcript: window, xmin, ymin, width,
// height of the view each redraw showed.
struct Redraw {
  int window = 0;
  double xmin = 0, ymin = 0, width = 0, height = 0;
};

inline std::vector<Redraw> redraws(const ScenarioResult& result) {
  std::vector<Redraw> found;
  for (const auto& fields : result.events("drawing")) {
    if (fields.size() < 7 || fields[1] != "redraw") continue;
    found.push_back({std::stoi(fields[2]), std::stod(fields[3]), std::stod(fields[4]), std::stod(fields[5]),
                     std::stod(fields[6])});
  }
  return found;
}

}  // namespace tessary::scenario::drawings
