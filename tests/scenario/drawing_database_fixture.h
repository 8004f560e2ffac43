// Small drawing databases for scenario tests, written by our table library:
// the drawing table, its index and the project table beside `base`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessary::scenario {

struct FixtureDrawing {
  std::string name;     // drawing name, upper case, at most 8
  std::string project;  // at most 8
  std::string lookup_name;
  std::string description;
  std::string path = "C:\\PLANS";
};

struct FixtureProject {
  std::string name;
  std::string drive;
  std::vector<std::string> directories;  // up to six DOS names
};

// Creates `base`.DDB, .NDX and .PDB (host path without extension) holding
// these rows; false when the library refuses.
bool write_drawing_database(const std::filesystem::path& base,
                            const std::vector<FixtureDrawing>& drawings,
                            const std::vector<FixtureProject>& projects);

}  // namespace tessary::scenario
