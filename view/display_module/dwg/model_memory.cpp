#include "view/display_module/dwg/model_memory.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tessary::dwg {
namespace {

constexpr std::uintptr_t huge_page = 2u * 1024u * 1024u;
constexpr std::uintptr_t small_page = 4096u;

// The whole pages of `page` size inside [data, data + bytes) as [first, last).
std::pair<std::uintptr_t, std::uintptr_t> inner_pages(const void* data, std::size_t bytes, std::uintptr_t page) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  if (bytes == 0 || begin > UINTPTR_MAX - bytes - page) return {0, 0};
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t last = (begin + bytes) & ~(page - 1);
  return {first, std::max(first, last)};
}

}  // namespace

void prefer_huge_pages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only whole huge pages inside the range: the hint then never reaches
  // memory the range does not own.
  const auto [first, last] = inner_pages(data, bytes, huge_page);
  if (last <= first) return;
  // Failure (an old kernel, huge pages switched off) leaves ordinary pages.
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

PageFiller::PageFiller(std::vector<std::span<std::byte>> ranges) : ranges_(std::move(ranges)) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  std::erase_if(ranges_, [](const std::span<std::byte>& range) { return range.size() < huge_page_worthwhile_bytes; });
  if (ranges_.empty() || std::thread::hardware_concurrency() < 2) return;
  try {
    worker_ = std::thread([this] { fill(); });
  } catch (const std::system_error&) {
    // No thread: the pages come as they are touched.
  }
#endif
}

PageFiller::~PageFiller() {
  stop_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

void PageFiller::fill() {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  std::size_t total = 0;
  for (const auto& range : ranges_) total += range.size();
  const std::size_t steps = std::max<std::size_t>(1, total / huge_page);
  std::vector<std::uintptr_t> done(ranges_.size());
  for (std::size_t i = 0; i < ranges_.size(); ++i) done[i] = inner_pages(ranges_[i].data(), ranges_[i].size(), small_page).first;
  for (std::size_t step = 1; step <= steps; ++step) {
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
      if (stop_.load(std::memory_order_relaxed)) return;
      const auto [first, last] = inner_pages(ranges_[i].data(), ranges_[i].size(), small_page);
      const std::uintptr_t share = (last - first) / steps * step;
      const std::uintptr_t target = step == steps ? last : std::min(last, (first + share + small_page - 1) & ~(small_page - 1));
      if (target <= done[i]) continue;
      // A refusal (an old kernel without the advice) ends the work: the
      // pages then come as they are touched.
      if (::madvise(reinterpret_cast<void*>(done[i]), target - done[i], MADV_POPULATE_WRITE) != 0) return;
      done[i] = target;
    }
  }
#endif
}

}  // namespace tessary::dwg
