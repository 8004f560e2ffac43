#include "platform/dos_files.h"

#include <filesystem>
#include <system_error>

namespace tessary::platform {
namespace fs = std::filesystem;
namespace {

FileStatus status_of(PathError error) {
  switch (error) {
    case PathError::none: return FileStatus::ok;
    case PathError::not_found:
    case PathError::parent_not_found: return FileStatus::not_found;
    default: return FileStatus::bad_path;
  }
}

}  // namespace

bool file_exists(const DosPaths& paths, std::string_view dos_path) {
  const ResolvedPath resolved = paths.resolve_existing(dos_path);
  std::error_code error;
  return resolved.ok() && fs::is_regular_file(resolved.host, error);
}

bool directory_exists(const DosPaths& paths, std::string_view dos_path) {
  const ResolvedPath resolved = paths.resolve_existing(dos_path);
  std::error_code error;
  return resolved.ok() && fs::is_directory(resolved.host, error);
}

FileStatus delete_file(const DosPaths& paths, std::string_view dos_path) {
  const ResolvedPath resolved = paths.resolve_existing(dos_path);
  if (!resolved.ok()) return status_of(resolved.error);
  std::error_code error;
  if (fs::is_directory(resolved.host, error)) return FileStatus::access_denied;
  if (!fs::remove(resolved.host, error) || error) return FileStatus::access_denied;
  return FileStatus::ok;
}

FileStatus rename_file(const DosPaths& paths, std::string_view old_dos_path, std::string_view new_dos_path) {
  const ResolvedPath from = paths.resolve_existing(old_dos_path);
  if (!from.ok()) return status_of(from.error);
  const ResolvedPath to = paths.resolve_for_create(new_dos_path);
  if (!to.ok()) return status_of(to.error);
  std::error_code error;
  if (fs::exists(fs::symlink_status(to.host, error))) {
    // The same file under another case of its name is a change of case only.
    if (!fs::equivalent(from.host, to.host, error)) return FileStatus::already_exists;
  }
  fs::rename(from.host, to.host, error);
  return error ? FileStatus::access_denied : FileStatus::ok;
}

}  // namespace tessary::platform
