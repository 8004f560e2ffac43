#pragma once

// Byte-range locks that keep several stations from changing one table or
// index at the same time. They are open-file-description locks (so two
// handles in one process exclude each other too) placed beyond the end of
// the data, as network xBase programs place theirs, so the data bytes stay
// readable and other xBase programs on a shared drive see our locks:
//   one record:      offset 1,000,000,000 + record number, length 1
//   the whole file:  offset 1,000,000,000 to the end of all offsets
// Writers take exclusive locks and wait for them; readers take shared locks.

#include <cstdint>

#include "db/table_library/status.h"

namespace tessary::dbase {

inline constexpr std::int64_t lock_base_offset = 1'000'000'000;

enum class LockKind { shared, exclusive };

struct LockRange {
  std::int64_t offset = lock_base_offset;
  std::int64_t length = 0;  // 0: to the end of all offsets
};

LockRange whole_file_range();
LockRange record_range(std::int32_t record_number);
LockRange records_range(std::int32_t first_record, std::int32_t last_record);

enum class LockWait { wait, try_once };

// Takes the lock (waiting for it, or trying once); false when refused.
bool lock_range(int fd, LockRange range, LockKind kind, LockWait wait);
void unlock_range(int fd, LockRange range);

// Holds one lock for a scope. A lock that is not taken (fd < 0, or `skip`)
// does nothing.
class ScopedLock {
 public:
  ScopedLock() = default;
  ScopedLock(int fd, LockRange range, LockKind kind, LockWait wait = LockWait::wait);
  ~ScopedLock();
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  LockRange range_;
};

}  // namespace tessary::dbase
