#pragma once

// A read-only shared mapping of a table or index file, for writers: under
// their exclusive lock they take the header and the pages they change from
// the mapping instead of reading each with its own system call. On a local
// file system a shared mapping shows the file's current bytes, the same the
// page cache gives every read, so nothing is older than a read would be.
// Network file systems may keep a station's mapped pages stale while another
// station writes, so there the mapping is never used.

#include <cstddef>
#include <cstdint>

namespace tessary::dbase {

class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Whether `fd` lies on a local file system whose mappings stay coherent
  // with the writes of other processes.
  static bool coherent(int fd);

  // The file's bytes from offset 0, mapped for at least `size` bytes; null
  // when the file cannot be mapped. The caller reads only bytes the file
  // holds (a page beyond its end cannot be read through a mapping).
  const std::uint8_t* bytes(int fd, std::size_t size);
  void reset();

 private:
  void* address_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tessary::dbase
