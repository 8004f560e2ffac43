// Work split over a few threads: one contiguous range of items per thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace tessary::search {

inline constexpr unsigned kMostWorkThreads = 8;
inline constexpr std::size_t kLeastItemsPerThread = 4096;

inline unsigned work_threads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkThreads);
}

// Runs work(first, end) over `count` items, the ranges on their own threads
// (the first on the caller's), and returns when all are done.
template <typename Work>
void in_parallel(std::size_t count, Work&& work) {
  const std::size_t threads =
      std::max<std::size_t>(1, std::min<std::size_t>(work_threads(), count / kLeastItemsPerThread + 1));
  const std::size_t share = (count + threads - 1) / threads;
  std::vector<std::thread> running;
  for (std::size_t first = share; first < count; first += share) {
    running.emplace_back([&work, first, end = std::min(count, first + share)] { work(first, end); });
  }
  work(0, std::min(count, share));
  for (std::thread& thread : running) thread.join();
}

}  // namespace tessary::search
