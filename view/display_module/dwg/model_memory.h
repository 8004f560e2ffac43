// Memory hints for the large arrays of a drawing model.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <thread>
#include <vector>

namespace tessary::dwg {

// Arrays at least this large are worth backing with huge pages.
inline constexpr std::size_t huge_page_worthwhile_bytes = 4u * 1024u * 1024u;

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes)
// with transparent huge pages when they are first touched: a model of
// hundreds of thousands of entities then costs a few hundred page faults
// instead of tens of thousands. A hint only; where the system has no such
// pages, or refuses, nothing changes.
void prefer_huge_pages(void* data, std::size_t bytes);

// The same for the reserved storage of `values`, if it is large enough.
template <class T>
void prefer_huge_pages(std::vector<T>& values) {
  const std::size_t bytes = values.capacity() * sizeof(T);
  if (bytes >= huge_page_worthwhile_bytes) prefer_huge_pages(values.data(), bytes);
}

// The storage of a reserved vector, for `PageFiller`.
template <class T>
std::span<std::byte> reserved_storage(std::vector<T>& values) {
  return {reinterpret_cast<std::byte*>(values.data()), values.capacity() * sizeof(T)};
}

// Has the kernel supply the pages of freshly reserved arrays on a helper
// thread while the caller fills them, so that the caller does not stop at
// every new page. The pages are faulted in as zeroed memory without being
// written: what the caller writes is never touched, whichever comes first.
// The arrays are taken in step, a share of each at a time, as a reader
// fills them. Where the system cannot do this, nothing happens.
class PageFiller {
 public:
  explicit PageFiller(std::vector<std::span<std::byte>> ranges);
  ~PageFiller();  // stops the helper and waits for it
  PageFiller(const PageFiller&) = delete;
  PageFiller& operator=(const PageFiller&) = delete;

 private:
  void fill();

  std::vector<std::span<std::byte>> ranges_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace tessary::dwg
