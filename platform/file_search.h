// Find-first / find-next over a DOS pattern such as "C:\PSC\*.PSC".
//
// The directory part is resolved through the drive map (case-insensitively);
// the last component is matched as a DOS wildcard (platform/dos_wildcard.h).
// Entries come in byte order of their host names, so a listing is the same on
// every run (a DOS directory's order is its own).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_path.h"

namespace tessary::platform {

enum class FindKind { files, files_and_directories };

struct FoundFile {
  std::string name;                  // as on the host, e.g. "a.psc"
  std::filesystem::path host_path;
  std::uintmax_t size_bytes = 0;     // 0 for directories
  bool is_directory = false;
};

class FileSearch {
 public:
  // Lists the matching entries at once. The directory not existing is
  // PathError::not_found; an existing directory without matches is no error,
  // next() then gives nothing at once.
  FileSearch(const DosPaths& paths, std::string_view dos_pattern, FindKind kind = FindKind::files);

  PathError error() const { return error_; }
  bool ok() const { return error_ == PathError::none; }

  // The first call is find-first, each further call find-next; nullopt when
  // no (more) files match.
  std::optional<FoundFile> next();

  const std::vector<FoundFile>& entries() const { return entries_; }

 private:
  std::vector<FoundFile> entries_;
  std::size_t next_index_ = 0;
  PathError error_ = PathError::none;
};

}  // namespace tessary::platform
