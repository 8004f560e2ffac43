// Rebuilding an index from all its entries at once, as dBASE's REINDEX
// leaves one: the entries sorted, then the tree built bottom-up with every
// page full but the last of each level, the pages written in one stream
// (leaves first, the root last) and the file cut to them.

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#include <unistd.h>

#include "platform/little_endian.h"

#include "db/table_library/ndx_index_impl.h"

namespace tessary::dbase {
namespace {

constexpr std::size_t pages_per_write = 512;  // 256 KB written at a time
constexpr std::uint8_t kNoRoot[4] = {0, 0, 0, 0};  // the header's root while a rebuild runs

// An entry to sort: the key's first 16 bytes as two numbers that order as
// the bytes do (a numeric key as a number that orders as the double does),
// then the rest of the key, then the record number.
struct SortItem {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::uint32_t record = 0;
  std::uint32_t entry = 0;  // into the keys
};

std::uint64_t big_endian(const char* bytes, std::size_t length) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    value = value << 8 | (i < length ? static_cast<std::uint8_t>(bytes[i]) : 0u);
  }
  return value;
}

std::uint64_t ordered_double(const char* bytes) {
  double value = 0;
  std::memcpy(&value, bytes, sizeof value);
  if (value == 0) value = 0;  // -0 sorts with 0
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return (bits & (1ull << 63)) != 0 ? ~bits : bits | (1ull << 63);
}

// The pages being written, in page-number order.
class PageStream {
 public:
  PageStream(int fd, const IndexHeader& header) : fd_(fd), header_(header), buffer_(pages_per_write * index_page_size) {}

  std::uint32_t next_page() const { return next_; }

  // A zeroed page to fill, numbered next_page().
  std::uint8_t* add() {
    if (buffered_ == pages_per_write && !flush()) throw Index::Impl::PageFault{Status::write_failed};
    std::uint8_t* page = buffer_.data() + buffered_ * index_page_size;
    std::fill(page, page + index_page_size, 0);
    ++buffered_;
    ++next_;
    return page;
  }

  bool flush() {
    if (buffered_ == 0) return true;
    const std::uint32_t first = next_ - static_cast<std::uint32_t>(buffered_);
    const bool written =
        write_at(fd_, buffer_.data(), buffered_ * index_page_size, std::int64_t{first} * index_page_size);
    buffered_ = 0;
    return written;
  }

  const IndexHeader& header() const { return header_; }

 private:
  int fd_;
  const IndexHeader& header_;
  std::vector<std::uint8_t> buffer_;
  std::size_t buffered_ = 0;
  std::uint32_t next_ = 1;
};

// One page of the level below: its number and the entry of its largest key.
struct Child {
  std::uint32_t page = 0;
  std::uint32_t last = 0;  // into the sorted items
};

}  // namespace

Status Index::Impl::rebuild(std::string_view keys, std::span<const std::int32_t> records) {
  const auto key_length = static_cast<std::size_t>(header_.key_length);
  if (keys.size() != records.size() * key_length) return Status::bad_key;
  if (records.size() >= 0x7FFFFFFFu) return Status::no_memory;
  for (std::int32_t record : records) {
    if (record < 1) return Status::bad_record_number;
  }
  const bool numeric = header_.key_type == KeyType::numeric;
  std::vector<SortItem> items(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const char* key = keys.data() + i * key_length;
    SortItem& item = items[i];
    item.high = numeric ? ordered_double(key) : big_endian(key, key_length);
    item.low = numeric || key_length <= 8 ? 0 : big_endian(key + 8, key_length - 8);
    item.record = static_cast<std::uint32_t>(records[i]);
    item.entry = static_cast<std::uint32_t>(i);
  }
  const std::size_t rest = numeric || key_length <= 16 ? 0 : key_length - 16;
  // -1, 0, 1 as the keys compare, record numbers aside.
  auto compare_keys_of = [&](const SortItem& a, const SortItem& b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    if (rest == 0) return 0;
    return std::memcmp(keys.data() + a.entry * key_length + 16, keys.data() + b.entry * key_length + 16, rest);
  };
  std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
    const int order = compare_keys_of(a, b);
    return order != 0 ? order < 0 : a.record < b.record;
  });
  if (header_.uniqueness == Uniqueness::unique) {
    items.erase(std::unique(items.begin(), items.end(),
                            [&](const SortItem& a, const SortItem& b) { return compare_keys_of(a, b) == 0; }),
                items.end());
  }

  // Until the new tree is whole the header's root is 0, which no reader
  // accepts: a rebuild killed half-way leaves an index that is refused,
  // never one that lists part of the old tree over part of the new. The
  // file is not replaced by a new one, since other stations hold it open
  // and lock byte ranges of it.
  if (!write_at(file_.get(), kNoRoot, sizeof kNoRoot, 0)) return Status::write_failed;
  PageStream pages(file_.get(), header_);
  auto put_key = [&](std::uint8_t* entry, const SortItem& item) {
    std::memcpy(entry + 8, keys.data() + std::size_t{item.entry} * key_length, key_length);
  };
  const auto per_page = static_cast<std::size_t>(header_.keys_per_page);
  const auto entry_size = static_cast<std::size_t>(header_.entry_size);

  // The leaves, full but the last (an empty index is one empty leaf).
  std::vector<Child> level;
  for (std::size_t first = 0; first < items.size() || level.empty(); first += per_page) {
    const std::size_t count = std::min(per_page, items.size() - first);
    const std::uint32_t number = pages.next_page();
    std::uint8_t* page = pages.add();
    const std::span<std::uint8_t> page_bytes(page, index_page_size);
    platform::put_u32(page_bytes, 0, static_cast<std::uint32_t>(count));
    for (std::size_t slot = 0; slot < count; ++slot) {
      std::uint8_t* entry = page + 4 + slot * entry_size;
      platform::put_u32(page_bytes, 4 + slot * entry_size + 4, items[first + slot].record);
      put_key(entry, items[first + slot]);
    }
    level.push_back({number, static_cast<std::uint32_t>(first + (count == 0 ? 0 : count - 1))});
    if (count == 0) break;
  }

  // Interior levels: per_page + 1 children a page; the last page takes one
  // child from the one before rather than stand with a single child.
  int depth = 1;
  while (level.size() > 1) {
    const std::size_t fanout = per_page + 1;
    std::vector<Child> above;
    for (std::size_t first = 0; first < level.size();) {
      std::size_t count = std::min(fanout, level.size() - first);
      if (level.size() - first - count == 1) --count;  // leave two for the last page
      const std::uint32_t number = pages.next_page();
      std::uint8_t* page = pages.add();
      const std::span<std::uint8_t> page_bytes(page, index_page_size);
      platform::put_u32(page_bytes, 0, static_cast<std::uint32_t>(count - 1));
      for (std::size_t slot = 0; slot + 1 < count; ++slot) {
        std::uint8_t* entry = page + 4 + slot * entry_size;
        platform::put_u32(page_bytes, 4 + slot * entry_size, level[first + slot].page);
        put_key(entry, items[level[first + slot].last]);
      }
      platform::put_u32(page_bytes, 4 + (count - 1) * entry_size, level[first + count - 1].page);
      above.push_back({number, level[first + count - 1].last});
      first += count;
    }
    level = std::move(above);
    if (++depth > max_depth) return Status::corrupt_index;
  }
  if (!pages.flush()) return Status::write_failed;
  const std::uint32_t page_count = pages.next_page();
  if (::ftruncate(file_.get(), std::int64_t{page_count} * index_page_size) != 0) return Status::write_failed;
  header_.root = level.front().page;
  header_.page_count = page_count;
  std::uint8_t true_header[8];
  platform::put_u32(true_header, 0, header_.root);
  platform::put_u32(true_header, 4, header_.page_count);
  if (!write_at(file_.get(), true_header, sizeof true_header, 0)) return Status::write_failed;
  cache_.clear();
  drop_cache();
  tree_depth_ = -1;
  clear_position();
  return Status::ok;
}

}  // namespace tessary::dbase
