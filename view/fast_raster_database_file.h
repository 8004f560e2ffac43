// The Fast Raster View database file on disk, shared by the stations that
// show one drawing: read under a shared lock, and one description saved by
// a read-change-write of the whole file under an exclusive lock. The file
// keeps its fixed 865 bytes and is written in place, so it is never empty or
// short while a station reads it, and the lock stays on the file the next
// saver opens (a file renamed over it would carry no lock).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "view/fast_raster_database.h"

namespace tessary::view {

// What a read of the file gave, and the error number of a failed read (0).
struct DatabaseFileRead {
  DatabaseRead content;
  int error_number = 0;
};

// Reads the file; nothing when it is not a regular file or cannot be
// opened. An empty file (created by a saver that has not written it yet)
// reads as the defaults with no entry missing.
std::optional<DatabaseFileRead> read_database_file(const std::filesystem::path& path);

// Sets the description of `entry` in the file as it stands (created when
// missing), the other entries as they are: the file's descriptions after
// the save, or nothing when it cannot be opened (not a regular file, a link,
// no such directory) or written.
std::optional<Descriptions> save_description(const std::filesystem::path& path, int entry,
                                             std::string_view description);

}  // namespace tessary::view
