// Opening, creating and replacing the user's files so that nothing is
// destroyed by accident:
// - only regular files are read or updated: a named pipe, a device or a
//   directory under the name is refused at once, never waited on;
// - a new file is created exclusively and without following a link, so a
//   file or link planted under its name is never written through;
// - a file is replaced whole by writing a new file beside it and renaming it
//   over the old one when complete, so a reader sees the old file or the new
//   one, and a failed write leaves the old one;
// - a whole-file lock beside the data (an open-file-description lock, as the
//   table library takes) for files changed in place.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tessary::platform {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

enum class OpenFor { reading, updating };

// Opens an existing regular file ("rb" or "r+b"); nullptr when it is missing,
// cannot be opened, or is not a regular file.
UniqueFile open_regular_file(const std::filesystem::path& path, OpenFor purpose = OpenFor::reading);

// Opens a regular file for reading and writing in place ("r+b"), creating
// it (empty) when missing; a link under the name is not followed and
// anything but a regular file is refused (nullptr).
UniqueFile open_regular_file_in_place(const std::filesystem::path& path);

// The whole content of a regular file; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_regular_file(const std::filesystem::path& path);

// True when `path` exists (without following a final link) and is anything
// but a regular file: a pipe, a device, a socket or a directory.
bool is_non_regular(const std::filesystem::path& path);

// Creates `path` new for reading and writing ("w+b"): nullptr when a file or
// a link of that name exists already (errno EEXIST) or it cannot be created.
// `mode` is the permission of the new file (less the umask).
UniqueFile create_new_file(const std::filesystem::path& path, mode_t mode = 0666);

// A replacement of one file, written beside it and renamed over it by
// commit(). The new file has no name until commit (an unnamed file of the
// directory, where the file system has them), so a writer killed half-way
// leaves nothing behind but in the moment between naming it ("~NAME.pid-n.new",
// its name throughout where unnamed files are not to be had) and the rename;
// such a file of a process that no longer runs goes at the next replacement
// of NAME. Destroyed without commit, the new file is removed and the old one
// stays as it was.
class FileReplacement {
 public:
  explicit FileReplacement(std::filesystem::path target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The new file, open for writing; nullptr when it could not be created.
  std::FILE* file() const { return file_.get(); }
  // Flushes and closes the new file and renames it over the target (which
  // keeps its permissions); false, with the target untouched, when a write
  // failed or the rename was refused.
  bool commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  UniqueFile file_;
};

// Replaces (or creates) `target` with `bytes` through a FileReplacement.
bool replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// A whole-file lock on an open file, held for a scope: exclusive for a
// writer, shared for a reader; taking it waits for the other kind.
enum class FileLockKind { shared, exclusive };
class WholeFileLock {
 public:
  WholeFileLock(int fd, FileLockKind kind);
  ~WholeFileLock();
  WholeFileLock(const WholeFileLock&) = delete;
  WholeFileLock& operator=(const WholeFileLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

}  // namespace tessary::platform
