#include "view/display_module/dwg/dwg_file_bytes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "view/display_module/dwg/model_memory.h"

namespace tessary::dwg {
namespace {

// Files at least this large are read by several threads.
constexpr std::size_t parallel_read_least_bytes = 8u * 1024u * 1024u;
constexpr std::size_t most_read_threads = 4;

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

// Reads exactly `length` bytes at `offset`; false on an error or when the
// file ends first.
bool read_exactly(int descriptor, std::uint8_t* out, std::size_t length, std::size_t offset) {
  while (length > 0) {
    const ssize_t got = ::pread(descriptor, out, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    const auto count = static_cast<std::size_t>(got);
    out += count;
    offset += count;
    length -= count;
  }
  return true;
}

bool read_in_parallel(int descriptor, std::uint8_t* out, std::size_t length) {
  const std::size_t threads = std::min<std::size_t>(most_read_threads, std::thread::hardware_concurrency());
  if (length < parallel_read_least_bytes || threads < 2) return read_exactly(descriptor, out, length, 0);
  // Parts of whole pages; the first is read on the calling thread, and so
  // is any part no thread could be started for.
  const std::size_t share = (length / threads + 4095) & ~std::size_t{4095};
  std::vector<std::size_t> starts;
  for (std::size_t start = 0; start < length; start += share) starts.push_back(start);
  auto part_end = [&](std::size_t part) { return part + 1 < starts.size() ? starts[part + 1] : length; };
  std::atomic<bool> failed{false};
  std::vector<std::thread> helpers;
  std::size_t here_from = starts.size();
  for (std::size_t part = 1; part < starts.size(); ++part) {
    try {
      helpers.emplace_back([&, part] {
        if (!read_exactly(descriptor, out + starts[part], part_end(part) - starts[part], starts[part]))
          failed.store(true);
      });
    } catch (const std::system_error&) {
      here_from = part;
      break;
    }
  }
  bool read = read_exactly(descriptor, out, part_end(0), 0);
  for (std::size_t part = here_from; part < starts.size() && read; ++part)
    read = read_exactly(descriptor, out + starts[part], part_end(part) - starts[part], starts[part]);
  for (std::thread& helper : helpers) helper.join();
  return read && !failed.load();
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
  if (length >= huge_page_worthwhile_bytes) prefer_huge_pages(bytes.data.get(), length);
  if (!read_in_parallel(file.descriptor(), bytes.data.get(), length)) return FileReadStatus::cannot_open;
  return FileReadStatus::ok;
}

}  // namespace tessary::dwg
