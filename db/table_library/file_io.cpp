#include "db/table_library/file_io.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::dbase {

FileDescriptor::~FileDescriptor() { close(); }

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(other.fd_), writable_(other.writable_) {
  other.fd_ = -1;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    writable_ = other.writable_;
    other.fd_ = -1;
  }
  return *this;
}

FileDescriptor FileDescriptor::open(const std::filesystem::path& path, OpenMode mode) {
  FileDescriptor file;
  switch (mode) {
    case OpenMode::create:
      file.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      file.writable_ = true;
      break;
    case OpenMode::read_write:
      file.fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      file.writable_ = true;
      if (file.fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        file.writable_ = false;
      }
      break;
    case OpenMode::read_only:
      file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      file.writable_ = false;
      break;
  }
  if (file.fd_ >= 0) {
    struct stat info {};
    if (::fstat(file.fd_, &info) != 0 || !S_ISREG(info.st_mode)) file.close();
  }
  return file;
}

void FileDescriptor::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::int64_t read_some_at(int fd, void* buffer, std::size_t size, std::int64_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::pread(fd, bytes + done, size - done, offset + static_cast<std::int64_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

bool read_at(int fd, void* buffer, std::size_t size, std::int64_t offset) {
  return offset >= 0 && read_some_at(fd, buffer, size, offset) == static_cast<std::int64_t>(size);
}

bool write_at(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    ssize_t put = ::pwrite(fd, bytes + done, size - done, offset + static_cast<std::int64_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool stamp_file(int fd, FileStamp& stamp) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  stamp.changed_ns = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
  return true;
}

std::int64_t file_length(int fd) {
  off_t end = ::lseek(fd, 0, SEEK_END);
  return end < 0 ? -1 : static_cast<std::int64_t>(end);
}

std::int64_t coarse_clock_ms() {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace tessary::dbase
