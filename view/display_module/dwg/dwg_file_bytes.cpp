#include "view/display_module/dwg/dwg_file_bytes.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::dwg {
namespace {

class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path)
      : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// Reads exactly `length` bytes from the start; false on an error or when
// the file ends first. One pread takes the whole file unless a signal or
// the kernel cuts it short.
bool read_exactly(int descriptor, std::uint8_t* out, std::size_t length) {
  std::size_t offset = 0;
  while (offset < length) {
    const ssize_t got = ::pread(descriptor, out + offset, length - offset, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    offset += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

FileReadStatus read_file_bytes(const std::filesystem::path& path, std::size_t largest_bytes, FileBytes& bytes) {
  const OpenFile file(path);
  if (file.descriptor() < 0) return FileReadStatus::cannot_open;
  struct stat status {};
  if (::fstat(file.descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) return FileReadStatus::cannot_open;
  if (status.st_size < 0) return FileReadStatus::cannot_open;
  if (static_cast<std::uintmax_t>(status.st_size) > largest_bytes) return FileReadStatus::too_large;
  const auto length = static_cast<std::size_t>(status.st_size);
  // Not zero-filled first: the read overwrites every byte.
  bytes.data = std::make_unique_for_overwrite<std::uint8_t[]>(length == 0 ? 1 : length);
  bytes.size = length;
  if (!read_exactly(file.descriptor(), bytes.data.get(), length)) return FileReadStatus::cannot_open;
  return FileReadStatus::ok;
}

}  // namespace tessary::dwg
