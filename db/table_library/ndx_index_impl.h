#pragma once

// The inside of Index, private to the library: the page cache and the file
// access (ndx_pages.cpp), descents, steps and the position (ndx_cursor.cpp),
// and the changes to the tree (ndx_changes.cpp).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/table_library/dbf_format.h"
#include "db/table_library/file_io.h"
#include "db/table_library/file_lock.h"
#include "db/table_library/library_state.h"
#include "db/table_library/ndx_format.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/ndx_page_cache.h"
#include "platform/little_endian.h"

namespace tessary::dbase {

class Index::Impl final : public OpenFile {
 public:
  // Cached pages are trusted for this long before the file is checked again.
  static constexpr std::int64_t cache_trust_ms = 10;
  // Pages kept before the cache starts over (64 MB).
  static constexpr std::size_t max_cached_pages = 128 * 1024;
  // Deeper than any index that fits in a file (a cycle otherwise).
  static constexpr int max_depth = 40;

  using Page = std::array<std::uint8_t, index_page_size>;

  // Page reads report damage by throwing; every public operation catches it
  // and answers with the status.
  struct PageFault {
    Status status;
  };
  // The file changed under a reader: the cache was dropped and the operation
  // starts again.
  struct ViewChanged {};

  struct PathStep {
    std::uint32_t page = 0;
    int slot = 0;  // interior: child index 0..count; leaf: entry index
  };

  // What a descent looks for: the first entry not below it.
  struct Target {
    std::string_view key;
    std::size_t length = 0;
    bool with_record = false;
    std::uint32_t record_number = 0;
  };

  Impl(std::shared_ptr<LibraryState> state, std::filesystem::path path, FileDescriptor file, IndexHeader header,
       FileStamp stamp)
      : state_(std::move(state)), path_(std::move(path)), file_(std::move(file)), header_(std::move(header)),
        stamp_(stamp) {
    checked_ms_ = coarse_clock_ms();
  }

  ~Impl() override { close(); }

  Status close() override {
    if (!file_.valid()) return Status::not_open;
    release_file_lock();
    file_.close();
    cache_.clear();
    state_->unregister_file(this);
    return Status::ok;
  }

  // ---- pages and the cache ----

  // Drops every cached page at once by starting a new epoch, so the buffers
  // stay allocated for the pages read again. The depth of the leaves stays
  // known: it changes only with the root, and a new root resets it.
  void drop_cache() {
    ++cache_epoch_;
    ++generation_;
  }

  // The page's bytes when cached in the current epoch, else null.
  std::uint8_t* cached(std::uint32_t page_number) {
    PageCache::Entry* entry = cache_.find(page_number);
    if (entry == nullptr || entry->epoch != cache_epoch_) return nullptr;
    return entry->bytes.data();
  }

  // Reads the header page again; the caller holds a lock.
  Status reload_header();

  Status reload_header(const FileStamp& stamp);
  // The same for a writer holding the exclusive lock, without taking a stamp.
  Status reload_header_for_writing();

  const std::uint8_t* fetch(std::uint32_t page_number);

  PageView view(std::uint32_t page_number) {
    return PageView(fetch(page_number), header_.entry_size, header_.key_length);
  }

  Node node(std::uint32_t page_number) {
    const std::uint8_t* bytes = fetch(page_number);
    return decode_node(std::span<const std::uint8_t>(bytes, index_page_size), header_);
  }

  void write_node(std::uint32_t page_number, const Node& node);
  // Writes one page's bytes to the file.
  void write_page(std::uint32_t page_number, const std::uint8_t* bytes);

  std::uint32_t allocate_page() {
    if (header_.page_count >= 0x7FFFFFFFu / index_page_size) throw PageFault{Status::write_failed};
    return header_.page_count++;
  }

  // ---- running operations ----

  Status begin_read();

  template <typename Operation>
  Status run_read(Operation&& operation) {
    // First without holding a lock (pages come from the cache, each page
    // read from the file under a shared lock); when the file changes under
    // it, again with the shared lock held for the whole operation, so a
    // station that writes all the time cannot keep a reader from finishing.
    if (Status status = begin_read(); status != Status::ok) return status;
    try {
      return operation();
    } catch (const ViewChanged&) {
    } catch (const PageFault& fault) {
      return fault.status;
    }
    ScopedLock lock(holding_lock_ ? -1 : file_.get(), whole_file_range(), LockKind::shared);
    drop_cache();
    if (Status status = reload_header(); status != Status::ok) return status;
    read_locked_ = true;
    Status result = Status::read_failed;
    try {
      result = operation();
    } catch (const ViewChanged&) {
      result = Status::read_failed;  // cannot happen under the lock
    } catch (const PageFault& fault) {
      result = fault.status;
    }
    read_locked_ = false;
    return result;
  }

  template <typename Operation>
  Status run_write(Operation&& operation) {
    if (!file_.writable()) return Status::write_failed;
    ScopedLock lock(holding_lock_ ? -1 : file_.get(), whole_file_range(), LockKind::exclusive);
    if (!holding_lock_ && !lock.held()) return Status::lock_failed;
    // Another station may have changed the index since this handle last
    // looked: read the header and every page this change touches from the
    // file, under the lock. File stamps are not trusted here, since a
    // network file system may cache them. A held file lock keeps the view
    // of its first change.
    if (!(holding_lock_ && held_view_fresh_)) {
      drop_cache();
      if (Status status = reload_header_for_writing(); status != Status::ok) return status;
    }
    std::uint32_t root = header_.root;
    std::uint32_t page_count = header_.page_count;
    writing_ = true;
    Status result = Status::ok;
    try {
      result = operation();
      if (result == Status::ok && (header_.root != root || header_.page_count != page_count)) {
        std::uint8_t bytes[8];
        platform::put_u32(bytes, 0, header_.root);
        platform::put_u32(bytes, 4, header_.page_count);
        if (!write_at(file_.get(), bytes, sizeof bytes, 0)) result = Status::write_failed;
      }
    } catch (const PageFault& fault) {
      result = fault.status;
    } catch (const ViewChanged&) {
      result = Status::read_failed;  // cannot happen while writing
    }
    writing_ = false;
    if (is_failure(result)) {
      drop_cache();
      tree_depth_ = -1;
      stamp_ = FileStamp{};
      held_view_fresh_ = false;
    } else {
      ++generation_;
      if (header_.root != root) tree_depth_ = -1;
      held_view_fresh_ = holding_lock_;
      // The pages cached now are the file's as of this change; readers
      // trust them for a moment, then check the file again.
      stamp_ = FileStamp{};
      checked_ms_ = coarse_clock_ms();
    }
    return result;
  }

  // ---- descents ----

  int compare_entry(const PageView& leaf, int slot, const Target& target) const {
    int result = compare_keys(leaf.key(slot), target.key, target.length, header_.key_type);
    if (result != 0 || !target.with_record) return result;
    std::uint32_t record = leaf.record_number(slot);
    return record < target.record_number ? -1 : (record > target.record_number ? 1 : 0);
  }

  void check_depth(std::size_t levels) {
    if (tree_depth_ < 0) tree_depth_ = static_cast<int>(levels);
    if (static_cast<int>(levels) != tree_depth_) throw PageFault{Status::corrupt_index};
  }

  enum class Edge { leftmost, rightmost };

  // Descends from path.back()'s child to a leaf along one edge.
  void descend_edge(std::vector<PathStep>& path, std::uint32_t page, Edge edge);

  // Moves the path to the first entry of the next leaf; false (path
  // unchanged) at the last leaf.
  bool next_leaf(std::vector<PathStep>& path);

  bool previous_leaf(std::vector<PathStep>& path);

  int leaf_count(const std::vector<PathStep>& path) { return view(path.back().page).count(); }

  // The path to the first entry not below `target`; its leaf slot equals the
  // leaf's count when every entry is below it (the end).
  std::vector<PathStep> lower_bound(const Target& target);

  // Steps the path one entry; false (path unchanged) at the end / start.
  bool step_forward(std::vector<PathStep>& path);

  bool step_backward(std::vector<PathStep>& path);

  bool at_entry(const std::vector<PathStep>& path) { return path.back().slot < leaf_count(path); }

  bool index_empty();

  // ---- the position ----

  void take_position(const std::vector<PathStep>& path);

  void clear_position();

  Status first(Edge edge);

  Status find(std::string_view key, std::uint32_t record_number, FindMode mode);

  enum class Direction { forward, backward };

  // A well-formed index has no more entries than this; walking further in
  // one direction means pages are linked from two places.
  std::uint64_t step_limit() const {
    return static_cast<std::uint64_t>(header_.page_count) * static_cast<std::uint64_t>(header_.keys_per_page) + 2;
  }

  Status step(Direction direction);

  // Fast path of a step inside the cached leaf: no descent, no copy of the path.
  bool quick_step(Direction direction);

  // ---- changes ----

  Status insert(const std::string& key, std::uint32_t record_number);
  // Adds the entry inside its leaf without decoding the page, when the leaf
  // has room and the entry does not become its last (so no parent changes);
  // false when the general insert must run.
  bool insert_inside_leaf(const std::string& key, std::uint32_t record_number, const PathStep& leaf);

  Status remove(const std::string& key, std::uint32_t record_number);

  Status clear();

  Status hold_file_lock();

  void release_file_lock();

  Status read_order(std::vector<std::int32_t>& records);
  Status rebuild(std::string_view keys, std::span<const std::int32_t> records);

  std::shared_ptr<LibraryState> state_;
  std::filesystem::path path_;
  FileDescriptor file_;
  IndexHeader header_;
  FileStamp stamp_;
  std::int64_t checked_ms_ = 0;
  PageCache cache_;
  std::uint64_t cache_epoch_ = 1;
  std::uint64_t generation_ = 1;
  int tree_depth_ = -1;
  bool writing_ = false;
  bool holding_lock_ = false;
  bool held_view_fresh_ = false;
  bool read_locked_ = false;  // a reader holds the shared lock for its whole operation  // pages and header read since the held lock was taken

  std::vector<PathStep> cursor_;
  std::string position_key_;
  std::int32_t position_record_ = 0;
  bool positioned_ = false;
  std::uint64_t cursor_generation_ = 0;
  Direction last_direction_ = Direction::forward;
  std::uint64_t steps_ = 0;
};

}  // namespace tessary::dbase
