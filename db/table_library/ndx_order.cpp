// The record numbers of every entry in key order, read under the shared
// lock in one pass over the file: a scan of the whole table in index order
// needs them all, and reading the file front to back costs far less than a
// step per entry. The pages are taken apart as they come (each checked, its
// record numbers or children kept), then the tree is walked from the root.

#include <memory>

#include "db/table_library/ndx_index_impl.h"

namespace tessary::dbase {
namespace {

constexpr std::size_t pages_per_piece = 512;  // 256 KB read at a time

// What the walk needs of one page, in the arrays of PageParts.
struct PagePart {
  enum class Kind : std::uint8_t { unusable, leaf, interior } kind = Kind::unusable;
  std::uint32_t first = 0;  // into records (leaf) or children (interior)
  std::uint32_t count = 0;  // records, or children (keys + 1)
};

class PageParts {
 public:
  explicit PageParts(const IndexHeader& header) : header_(header), pages_(header.page_count) {}

  void take(std::span<const std::uint8_t> page, std::uint32_t page_number) {
    if (check_node_page(page, page_number, header_) != Status::ok) return;  // an error only if reached
    const PageView view(page.data(), header_.entry_size, header_.key_length);
    PagePart& part = pages_[page_number];
    if (view.leaf()) {
      part = {PagePart::Kind::leaf, static_cast<std::uint32_t>(records_.size()), static_cast<std::uint32_t>(view.count())};
      for (int slot = 0; slot < view.count(); ++slot) records_.push_back(view.record_number(slot));
    } else {
      part = {PagePart::Kind::interior, static_cast<std::uint32_t>(children_.size()),
              static_cast<std::uint32_t>(view.count() + 1)};
      for (int slot = 0; slot <= view.count(); ++slot) children_.push_back(view.child(slot));
    }
  }

  // Every page is reached once, and all leaves lie at one depth.
  Status walk(std::uint32_t page_number, int depth, std::vector<std::int32_t>& order) {
    if (depth >= Index::Impl::max_depth || page_number < 1 || page_number >= pages_.size()) return Status::corrupt_index;
    PagePart& part = pages_[page_number];
    if (part.kind == PagePart::Kind::unusable) return Status::corrupt_index;
    const PagePart reached = part;
    part.kind = PagePart::Kind::unusable;  // reached twice is a fault
    if (reached.kind == PagePart::Kind::leaf) {
      if (leaf_depth_ < 0) leaf_depth_ = depth;
      if (depth != leaf_depth_) return Status::corrupt_index;
      for (std::uint32_t i = 0; i < reached.count; ++i) order.push_back(static_cast<std::int32_t>(records_[reached.first + i]));
      return Status::ok;
    }
    for (std::uint32_t i = 0; i < reached.count; ++i) {
      if (Status status = walk(children_[reached.first + i], depth + 1, order); status != Status::ok) return status;
    }
    return Status::ok;
  }

 private:
  const IndexHeader& header_;
  std::vector<PagePart> pages_;
  std::vector<std::uint32_t> records_;
  std::vector<std::uint32_t> children_;
  int leaf_depth_ = -1;
};

}  // namespace

Status Index::Impl::read_order(std::vector<std::int32_t>& records) {
  records.clear();
  ScopedLock lock(holding_lock_ ? -1 : file_.get(), whole_file_range(), LockKind::shared);
  const std::int64_t length = file_length(file_.get());
  Page first {};
  if (length < index_page_size || !read_at(file_.get(), first.data(), first.size(), 0)) return Status::corrupt_index;
  IndexHeader header;
  if (Status status = decode_index_header(first, length, header); status != Status::ok) return status;
  if (header.key_length != header_.key_length || header.entry_size != header_.entry_size ||
      header.keys_per_page != header_.keys_per_page) {
    return Status::corrupt_index;
  }
  PageParts parts(header);
  const auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(pages_per_piece * index_page_size);
  for (std::uint32_t page = 1; page < header.page_count;) {
    const auto pages = static_cast<std::uint32_t>(std::min<std::size_t>(pages_per_piece, header.page_count - page));
    if (!read_at(file_.get(), piece.get(), std::size_t{pages} * index_page_size,
                 std::int64_t{page} * index_page_size)) {
      return Status::read_failed;
    }
    for (std::uint32_t i = 0; i < pages; ++i) {
      parts.take(std::span<const std::uint8_t>(piece.get() + std::size_t{i} * index_page_size, index_page_size), page + i);
    }
    page += pages;
  }
  Status status = parts.walk(header.root, 0, records);
  if (status != Status::ok) records.clear();
  return status;
}

}  // namespace tessary::dbase
