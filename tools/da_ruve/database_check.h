#pragma once

// The checks of `da-ruve check`: the drawing table, its index and the
// project table each well-formed, and the table and the index in agreement
// (every live row has exactly one entry, with the row's key).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessary::da_ruve {

struct DatabaseCheck {
  bool readable = true;  // false: a file could not be opened at all
  std::vector<std::string> faults;
  std::vector<std::string> warnings;
  std::int64_t rows = 0;
  std::int64_t deleted_rows = 0;
  std::int64_t entries = 0;
  std::int64_t projects = 0;
};

DatabaseCheck check_database(const std::filesystem::path& name);

}  // namespace tessary::da_ruve
