// Directory and file names of a drawing, built from a drawing record's path
// field, and the plot files' three-part names. Paths stay in DOS form here;
// platform/ maps them to host paths when a file is opened.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tessary::shell {

// The parts of the current project that an "@Project" path field refers to:
// the drive field and the DOS names of the six directory levels, as stored
// (blank-padded or not).
struct ProjectDirectory {
  std::string drive;
  std::array<std::string, 6> directories;
};

// A byte that ends a name in a path: 0..32 and 128..255 (signed bytes <= 32).
constexpr bool ends_path_name(char byte) {
  return static_cast<signed char>(byte) <= 32;
}

// Text up to its first blank or control character.
std::string_view cut_at_blank(std::string_view text);

// The drawing's directory (empty name and extension) or full file name.
// A path field beginning with "@Project" (any case) gives the current
// project's drive and directories; any other is cut at its first blank and
// ends with a backslash. The name is appended, everything is cut at its
// first blank again, then the extension is appended.
// Example: "C:\PLANS", "A100", ".DWG" -> "C:\PLANS\A100.DWG".
std::string build_drawing_path(std::string_view path_field, std::string_view name,
                               std::string_view extension,
                               const ProjectDirectory& current_project);

// first part (cut) + "\" unless it ends with one + second part (cut) + "\"
// unless it ends with one + name (cut) + extension.
std::string join_path(std::string_view first_part, std::string_view second_part,
                      std::string_view name, std::string_view extension);

}  // namespace tessary::shell
