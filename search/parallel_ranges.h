// Work split over a few threads: one contiguous range of items per thread.
// The threads of all splits running at once in the process share the cores:
// a split takes helpers only for cores no other split's thread is using, so
// many searches at once (the web catalogue's) each run on about one thread
// instead of crowding the cores with eight each.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace tessary::search {

inline constexpr unsigned kMostWorkThreads = 8;
inline constexpr std::size_t kLeastItemsPerThread = 4096;

inline unsigned core_count() { return std::max(1u, std::thread::hardware_concurrency()); }

// The threads running split work in the process now, callers included.
inline std::atomic<unsigned>& busy_work_threads() {
  static std::atomic<unsigned> busy{0};
  return busy;
}

// Counts the caller's thread in and takes up to `wanted` helpers among the
// cores no running split uses; gives them back when it ends.
class WorkThreadShare {
 public:
  explicit WorkThreadShare(unsigned wanted) {
    std::atomic<unsigned>& busy = busy_work_threads();
    unsigned now = busy.load(std::memory_order_relaxed);
    do {
      const unsigned free = core_count() > now + 1 ? core_count() - now - 1 : 0;
      helpers_ = std::min(wanted, free);
    } while (!busy.compare_exchange_weak(now, now + 1 + helpers_, std::memory_order_relaxed));
  }
  ~WorkThreadShare() { busy_work_threads().fetch_sub(1 + helpers_, std::memory_order_relaxed); }
  WorkThreadShare(const WorkThreadShare&) = delete;
  WorkThreadShare& operator=(const WorkThreadShare&) = delete;
  unsigned helpers() const { return helpers_; }

 private:
  unsigned helpers_ = 0;
};

// Runs work(first, end) over `count` items, the ranges on their own threads
// (the first on the caller's), and returns when all are done.
template <typename Work>
void in_parallel(std::size_t count, Work&& work) {
  const std::size_t wanted =
      std::min<std::size_t>(std::min(kMostWorkThreads, core_count()), count / kLeastItemsPerThread + 1);
  const WorkThreadShare share_of_cores(static_cast<unsigned>(wanted - 1));
  const std::size_t threads = share_of_cores.helpers() + 1;
  const std::size_t share = (count + threads - 1) / threads;
  std::vector<std::thread> running;
  for (std::size_t first = share; first < count; first += share) {
    running.emplace_back([&work, first, end = std::min(count, first + share)] { work(first, end); });
  }
  work(0, std::min(count, share));
  for (std::thread& thread : running) thread.join();
}

}  // namespace tessary::search
