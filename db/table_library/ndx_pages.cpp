// Index pages: the cache, reading and writing pages under the locks, and the
// header.

#include "db/table_library/ndx_index_impl.h"

#include <algorithm>
#include <cstring>

namespace tessary::dbase {

Status Index::Impl::reload_header() {
  FileStamp stamp;
  if (!stamp_file(file_.get(), stamp)) return Status::read_failed;
  return reload_header(stamp);
}

Status Index::Impl::reload_header(const FileStamp& stamp) {
  Page bytes {};
  if (!read_at(file_.get(), bytes.data(), bytes.size(), 0)) return Status::corrupt_index;
  IndexHeader header;
  if (Status status = decode_index_header(bytes, stamp.size, header); status != Status::ok) return status;
  if (header.key_length != header_.key_length || header.entry_size != header_.entry_size ||
      header.keys_per_page != header_.keys_per_page || header.key_type != header_.key_type) {
    return Status::corrupt_index;
  }
  if (header.root != header_.root || header.page_count != header_.page_count) tree_depth_ = -1;
  header_ = std::move(header);
  stamp_ = stamp;
  checked_ms_ = coarse_clock_ms();
  return Status::ok;
}

const std::uint8_t* Index::Impl::fetch(std::uint32_t page_number) {
  if (page_number == 0 || page_number >= header_.page_count) throw PageFault{Status::corrupt_index};
  if (const std::uint8_t* bytes = cached(page_number)) return bytes;
  {
    bool locked_already = writing_ || holding_lock_ || read_locked_;
    ScopedLock lock(locked_already ? -1 : file_.get(), whole_file_range(), LockKind::shared);
    if (!locked_already) {
      FileStamp stamp;
      if (!stamp_file(file_.get(), stamp)) throw PageFault{Status::read_failed};
      if (stamp != stamp_) {
        drop_cache();
        if (Status status = reload_header(); status != Status::ok) throw PageFault{status};
        throw ViewChanged{};
      }
    }
    // Read into the page's buffer; it counts as cached only once checked.
    PageCache::Entry& entry = cache_.slot(page_number);
    entry.epoch = 0;
    auto offset = static_cast<std::int64_t>(page_number) * index_page_size;
    if (!read_at(file_.get(), entry.bytes.data(), entry.bytes.size(), offset)) {
      throw PageFault{Status::corrupt_index};
    }
    if (Status status = check_node_page(entry.bytes, page_number, header_); status != Status::ok) {
      throw PageFault{status};
    }
    entry.epoch = cache_epoch_;
    return entry.bytes.data();
  }
}

void Index::Impl::write_node(std::uint32_t page_number, const Node& node) {
  if (node.entries.size() > static_cast<std::size_t>(header_.keys_per_page)) throw PageFault{Status::corrupt_index};
  PageCache::Entry& entry = cache_.slot(page_number);
  encode_node(node, header_, entry.bytes);
  entry.epoch = cache_epoch_;
  write_page(page_number, entry.bytes.data());
}

void Index::Impl::write_page(std::uint32_t page_number, const std::uint8_t* bytes) {
  if (!write_at(file_.get(), bytes, index_page_size, static_cast<std::int64_t>(page_number) * index_page_size)) {
    drop_cache();  // the page in the file is not what the cache holds
    throw PageFault{Status::write_failed};
  }
}

Status Index::Impl::begin_read() {
  // While this handle holds the file lock nobody else changes the file.
  if (holding_lock_ && held_view_fresh_) return Status::ok;
  if (cache_.size() > max_cached_pages) {
    cache_.clear();
    drop_cache();
  }
  std::int64_t now = coarse_clock_ms();
  if (now - checked_ms_ < cache_trust_ms) return Status::ok;
  FileStamp stamp;
  if (!stamp_file(file_.get(), stamp)) return Status::read_failed;
  checked_ms_ = now;
  if (stamp == stamp_) return Status::ok;
  drop_cache();
  ScopedLock lock(holding_lock_ ? -1 : file_.get(), whole_file_range(), LockKind::shared);
  return reload_header();
}

Status Index::Impl::reload_header_for_writing() {
  std::int64_t length = file_length(file_.get());
  if (length < 0) return Status::read_failed;
  Page bytes {};
  if (!read_at(file_.get(), bytes.data(), bytes.size(), 0)) {
    return Status::corrupt_index;
  }
  IndexHeader header;
  if (Status status = decode_index_header(bytes, length, header); status != Status::ok) return status;
  if (header.key_length != header_.key_length || header.entry_size != header_.entry_size ||
      header.keys_per_page != header_.keys_per_page || header.key_type != header_.key_type) {
    return Status::corrupt_index;
  }
  if (header.root != header_.root) tree_depth_ = -1;
  header_ = std::move(header);
  return Status::ok;
}

Status Index::Impl::hold_file_lock() {
  if (holding_lock_) return Status::ok;
  if (!lock_range(file_.get(), whole_file_range(), LockKind::exclusive, LockWait::wait)) return Status::lock_failed;
  holding_lock_ = true;
  held_view_fresh_ = false;
  return Status::ok;
}

void Index::Impl::release_file_lock() {
  if (holding_lock_ && file_.valid()) {
    stamp_file(file_.get(), stamp_);
    checked_ms_ = coarse_clock_ms();
    unlock_range(file_.get(), whole_file_range());
  }
  holding_lock_ = false;
  held_view_fresh_ = false;
}

}  // namespace tessary::dbase
