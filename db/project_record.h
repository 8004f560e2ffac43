// The project record in memory: the project of the current drawing, or the
// one the user last chose, as the project table holds it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/drawing_path.h"

namespace tessary::db {

inline constexpr std::size_t kProjectDriveWidth = 1;
inline constexpr std::size_t kProjectDescriptionWidth = 40;
inline constexpr std::size_t kProjectDirectoryWidth = 8;
inline constexpr std::size_t kProjectLevelCount = 6;
inline constexpr int kProjectFieldCount = 14;
inline constexpr char kAllProjects[] = "-ALL-";

// Positions in the project table: 0 name, 1 drive, then for level k (0..5)
// 2 + 2k its description and 3 + 2k its DOS directory name.
constexpr int project_description_field(std::size_t level) { return 2 + 2 * static_cast<int>(level); }
constexpr int project_directory_field(std::size_t level) { return 3 + 2 * static_cast<int>(level); }

struct ProjectRecord {
  std::string name;   // 8 characters
  std::string drive;  // 1 character or blank
  std::array<std::string, kProjectLevelCount> descriptions;  // 40 each
  std::array<std::string, kProjectLevelCount> directories;   // 8 each
  // Row last chosen in the project list or last appended; update and delete
  // address it.
  std::int32_t record_number = 0;

  // The parts an "@Project" path field refers to.
  shell::ProjectDirectory directory() const;
  bool operator==(const ProjectRecord&) const = default;
};

// The current project and the project under which new records are created.
struct ProjectState {
  ProjectRecord current;
  std::string selected = kAllProjects;
};

}  // namespace tessary::db
