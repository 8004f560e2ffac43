// File exists, delete and rename on DOS paths, with DOS's refusals: delete
// takes files only, and rename never replaces an existing file (a host rename
// would silently drop the target).
#pragma once

#include <string_view>

#include "platform/dos_path.h"

namespace tessary::platform {

enum class FileStatus {
  ok,
  bad_path,        // the path could not be resolved (no drive, NUL byte, above the root)
  not_found,       // the file or a directory on the way is missing
  access_denied,   // a directory, read-only place, or the host refused
  already_exists,  // rename: the new name is taken
};

// True when `dos_path` names an existing file (not a directory).
bool file_exists(const DosPaths& paths, std::string_view dos_path);
// True when `dos_path` names an existing directory.
bool directory_exists(const DosPaths& paths, std::string_view dos_path);

FileStatus delete_file(const DosPaths& paths, std::string_view dos_path);
FileStatus rename_file(const DosPaths& paths, std::string_view old_dos_path, std::string_view new_dos_path);

}  // namespace tessary::platform
