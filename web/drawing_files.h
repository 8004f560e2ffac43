// The files of one drawing record, found as the program finds them: the
// record's path field (or its project's directories) and name through
// the drive map. A file that does not lie, symbolic links followed, inside
// a mapped drive's directory is not served: it is as if it were missing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/drawing_record.h"
#include "db/project_record.h"
#include "platform/dos_path.h"

namespace tessary::web {

class DrawingFiles {
 public:
  // `paths` must outlive this object.
  explicit DrawingFiles(const platform::DosPaths& paths);

  // The DOS path of the record's file with `extension` (".DWG", ".FV0").
  std::string dos_path(const db::DrawingRecord& record, const std::optional<db::ProjectRecord>& project,
                       std::string_view extension) const;
  // The host file of that path when it exists as a regular file inside a
  // mapped drive.
  std::optional<std::filesystem::path> host_file(const db::DrawingRecord& record,
                                                 const std::optional<db::ProjectRecord>& project,
                                                 std::string_view extension) const;
  // Which of `extensions` the record's files exist with, in their order.
  // The drawing's directory is listed once and only names found there
  // (in any case) go on to the full lookup of host_file.
  std::vector<std::string> existing_extensions(const db::DrawingRecord& record,
                                               const std::optional<db::ProjectRecord>& project,
                                               const std::vector<std::string>& extensions) const;
  // Whether `host` (existing) lies inside a mapped drive.
  bool inside_mapped_drives(const std::filesystem::path& host) const;

  const platform::DosPaths& paths() const { return paths_; }

 private:
  const platform::DosPaths& paths_;
  std::vector<std::filesystem::path> drive_roots_;  // canonical
};

// The whole file, or nullopt when it cannot be read or is larger than
// `limit_bytes`.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                         std::size_t limit_bytes);

}  // namespace tessary::web
