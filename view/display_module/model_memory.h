// Memory hints for the large arrays of a drawing model.
#pragma once

#include <cstddef>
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

}  // namespace tessary::dwg
