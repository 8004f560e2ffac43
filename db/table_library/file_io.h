#pragma once

// Plain positioned file I/O for the table library: an owning file descriptor,
// whole reads and writes at an offset, and a stamp that tells whether the
// file changed since it was taken.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tessary::dbase {

enum class OpenMode { read_write, read_only, create };

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;

  // Opens `path`; read_write falls back to read_only when writing is refused.
  static FileDescriptor open(const std::filesystem::path& path, OpenMode mode);

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool writable() const { return writable_; }
  void close();

 private:
  int fd_ = -1;
  bool writable_ = false;
};

// Reads exactly `size` bytes at `offset`; false on error or a short read.
bool read_at(int fd, void* buffer, std::size_t size, std::int64_t offset);
// Reads up to `size` bytes at `offset`; the count read, or -1 on error.
std::int64_t read_some_at(int fd, void* buffer, std::size_t size, std::int64_t offset);
bool write_at(int fd, const void* buffer, std::size_t size, std::int64_t offset);

// What fstat says about a file's identity and last change. Two equal stamps
// mean no write came in between (the kernel's fine-grained change times make
// this hold even for writes in quick succession).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = -1;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

bool stamp_file(int fd, FileStamp& stamp);

// The file's length, or -1. Writers use this instead of a stamp: asking for
// the change time makes the kernel give the next write a fine-grained time
// of its own, which costs an inode update per write.
std::int64_t file_length(int fd);

// A cheap monotonic clock in milliseconds, for deciding when cached pages
// and rows must be checked against the file again.
std::int64_t coarse_clock_ms();

}  // namespace tessary::dbase
