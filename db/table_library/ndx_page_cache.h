#pragma once

// The index pages one handle has read, by page number. An entry stays at its
// address until clear(), so views into a page survive reading other pages.
// Each entry carries the cache epoch it was read in; the index drops all
// pages at once by starting a new epoch and reads them again into the same
// buffers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/table_library/ndx_format.h"

namespace tessary::dbase {

class PageCache {
 public:
  struct Entry {
    std::array<std::uint8_t, index_page_size> bytes {};
    std::uint64_t epoch = 0;
  };

  // The entry of `page_number`, or null when it was never read.
  Entry* find(std::uint32_t page_number) const {
    return page_number < entries_.size() ? entries_[page_number].get() : nullptr;
  }

  // The entry of `page_number`, made (epoch 0) when missing.
  Entry& slot(std::uint32_t page_number) {
    if (page_number >= entries_.size()) entries_.resize(static_cast<std::size_t>(page_number) + 1);
    std::unique_ptr<Entry>& entry = entries_[page_number];
    if (!entry) {
      entry = std::make_unique<Entry>();
      ++size_;
    }
    return *entry;
  }

  std::size_t size() const { return size_; }

  void clear() {
    entries_.clear();
    size_ = 0;
  }

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
  std::size_t size_ = 0;
};

}  // namespace tessary::dbase
