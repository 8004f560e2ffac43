#include "db/table_library/file_lock.h"

#include <cerrno>
#include <fcntl.h>

namespace tessary::dbase {

LockRange whole_file_range() { return LockRange{lock_base_offset, 0}; }

LockRange record_range(std::int32_t record_number) {
  return LockRange{lock_base_offset + record_number, 1};
}

LockRange records_range(std::int32_t first_record, std::int32_t last_record) {
  return LockRange{lock_base_offset + first_record, static_cast<std::int64_t>(last_record) - first_record + 1};
}

namespace {

bool apply(int fd, LockRange range, short type, int command) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = range.offset;
  lock.l_len = range.length;
  lock.l_pid = 0;  // required for open-file-description locks
  while (::fcntl(fd, command, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

bool lock_range(int fd, LockRange range, LockKind kind, LockWait wait) {
  short type = kind == LockKind::exclusive ? F_WRLCK : F_RDLCK;
  return apply(fd, range, type, wait == LockWait::wait ? F_OFD_SETLKW : F_OFD_SETLK);
}

void unlock_range(int fd, LockRange range) { apply(fd, range, F_UNLCK, F_OFD_SETLK); }

ScopedLock::ScopedLock(int fd, LockRange range, LockKind kind, LockWait wait) : range_(range) {
  if (fd >= 0 && lock_range(fd, range, kind, wait)) fd_ = fd;
}

ScopedLock::~ScopedLock() {
  if (fd_ >= 0) unlock_range(fd_, range_);
}

}  // namespace tessary::dbase
