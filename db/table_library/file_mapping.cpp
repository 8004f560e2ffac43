#include "db/table_library/file_mapping.h"

#include <algorithm>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>

namespace tessary::dbase {

namespace {

// Mapped at least this much, and twice what is needed when it grows, so a
// growing index is mapped again only now and then.
constexpr std::size_t smallest_mapping = 1 << 20;

}  // namespace

FileMapping::~FileMapping() { reset(); }

bool FileMapping::coherent(int fd) {
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

const std::uint8_t* FileMapping::bytes(int fd, std::size_t size) {
  if (size == 0) return nullptr;
  if (address_ != nullptr && size <= size_) return static_cast<const std::uint8_t*>(address_);
  reset();
  std::size_t length = std::max(smallest_mapping, size * 2);
  void* address = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  if (address == MAP_FAILED) return nullptr;
  address_ = address;
  size_ = length;
  return static_cast<const std::uint8_t*>(address_);
}

void FileMapping::reset() {
  if (address_ != nullptr) ::munmap(address_, size_);
  address_ = nullptr;
  size_ = 0;
}

}  // namespace tessary::dbase
