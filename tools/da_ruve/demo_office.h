#pragma once

// The demo office that `da-ruve demo DIR` builds: drive C: stands for DIR;
// the drawing database C:\TESSARY (DIR/TESSARY.DDB, .NDX, .PDB) holds a few
// dozen drawings over four projects, each project with its directory under
// C:\PLANS, and DIR/DEMO.CFG is the configuration of station DEMO.

#include <filesystem>
#include <string>
#include <vector>

namespace tessary::da_ruve {

struct DemoDrawing {
  std::string name;                  // drawing name, e.g. "PS-101"
  std::string project;               // project name, e.g. "PUMPS"
  std::string lookup;                // lookup name, e.g. "Pump hall sections"
  std::filesystem::path directory;   // host directory of the drawing's files
  std::string description;           // the description's two lines joined by a blank
  std::string designer;              // "Designer Name" (general field 2)
  std::string due_date;              // "Due Dates" (general field 5)
  std::string revision;              // "Revision Level" (general field 6)
};

struct DemoOffice {
  std::filesystem::path directory;   // what drive C: stands for
  std::filesystem::path database;    // DIR/TESSARY (no extension)
  std::vector<DemoDrawing> drawings;
};

// Builds the office in `directory` (created when missing); false with
// `error` set when a file cannot be written.
bool build_demo_office(const std::filesystem::path& directory, DemoOffice& office, std::string& error);

// The configuration file text of the demo station, DOS line ends.
std::string demo_configuration_text();

}  // namespace tessary::da_ruve
