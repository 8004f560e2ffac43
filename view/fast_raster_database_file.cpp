#include "view/fast_raster_database_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/user_files.h"

namespace tessary::view {

std::optional<DatabaseFileRead> read_database_file(const std::filesystem::path& path) {
  const platform::UniqueFile file = platform::open_regular_file(path);
  if (!file) return std::nullopt;
  const platform::WholeFileLock lock(::fileno(file.get()), platform::FileLockKind::shared);
  // The file is read no further than its 865 bytes.
  std::vector<std::uint8_t> bytes(kDatabaseBytes);
  errno = 0;
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  DatabaseFileRead read;
  read.error_number = std::ferror(file.get()) ? errno : 0;
  if (bytes.empty() && read.error_number == 0) return read;
  read.content = decode_database(bytes);
  return read;
}

std::optional<Descriptions> save_description(const std::filesystem::path& path, int entry,
                                             std::string_view description) {
  const platform::UniqueFile file = platform::open_regular_file_in_place(path);
  if (!file) return std::nullopt;
  const int fd = ::fileno(file.get());
  const platform::WholeFileLock lock(fd, platform::FileLockKind::exclusive);
  if (!lock.held()) return std::nullopt;
  std::vector<std::uint8_t> bytes(kDatabaseBytes);
  const ssize_t read = ::pread(fd, bytes.data(), bytes.size(), 0);
  bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  Descriptions descriptions = decode_database(bytes).descriptions;
  if (entry >= 0 && entry < kViewEntryCount) descriptions[static_cast<std::size_t>(entry)] = description;
  const auto encoded = encode_database(descriptions);
  if (::pwrite(fd, encoded.data(), encoded.size(), 0) != static_cast<ssize_t>(encoded.size())) return std::nullopt;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && status.st_size > static_cast<off_t>(encoded.size())) {
    if (::ftruncate(fd, static_cast<off_t>(encoded.size())) != 0) return std::nullopt;
  }
  return descriptions;
}

}  // namespace tessary::view
