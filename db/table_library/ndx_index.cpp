#include "db/table_library/ndx_index.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "db/table_library/dbf_format.h"
#include "db/table_library/file_io.h"
#include "db/table_library/file_lock.h"
#include "db/table_library/library_state.h"
#include "db/table_library/ndx_format.h"

namespace tessary::dbase {

namespace {

// Cached pages are trusted for this long before the file is checked again.
constexpr std::int64_t cache_trust_ms = 10;
// Pages kept before the cache starts over (64 MB).
constexpr std::size_t max_cached_pages = 128 * 1024;
// Deeper than any index that fits in a file (a cycle otherwise).
constexpr int max_depth = 40;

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

}  // namespace

class Index::Impl final : public OpenFile {
 public:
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

  // The depth of the leaves stays known: it changes only with the root,
  // and a new root resets it.
  void drop_cache() {
    cache_.clear();
    ++generation_;
  }

  // Reads the header page again; the caller holds a lock.
  Status reload_header() {
    FileStamp stamp;
    if (!stamp_file(file_.get(), stamp)) return Status::read_failed;
    return reload_header(stamp);
  }

  Status reload_header(const FileStamp& stamp) {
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

  const std::uint8_t* fetch(std::uint32_t page_number) {
    if (page_number == 0 || page_number >= header_.page_count) throw PageFault{Status::corrupt_index};
    auto found = cache_.find(page_number);
    if (found != cache_.end()) return found->second.data();
    Page bytes {};
    {
      ScopedLock lock(writing_ || holding_lock_ ? -1 : file_.get(), whole_file_range(), LockKind::shared);
      if (!writing_) {
        FileStamp stamp;
        if (!stamp_file(file_.get(), stamp)) throw PageFault{Status::read_failed};
        if (stamp != stamp_) {
          drop_cache();
          if (Status status = reload_header(); status != Status::ok) throw PageFault{status};
          throw ViewChanged{};
        }
      }
      if (!read_at(file_.get(), bytes.data(), bytes.size(), static_cast<std::int64_t>(page_number) * index_page_size)) {
        throw PageFault{Status::corrupt_index};
      }
    }
    if (Status status = check_node_page(bytes, page_number, header_); status != Status::ok) throw PageFault{status};
    auto [inserted, unused] = cache_.emplace(page_number, bytes);
    return inserted->second.data();
  }

  PageView view(std::uint32_t page_number) {
    return PageView(fetch(page_number), header_.entry_size, header_.key_length);
  }

  Node node(std::uint32_t page_number) {
    const std::uint8_t* bytes = fetch(page_number);
    return decode_node(std::span<const std::uint8_t>(bytes, index_page_size), header_);
  }

  void write_node(std::uint32_t page_number, const Node& node) {
    if (node.entries.size() > static_cast<std::size_t>(header_.keys_per_page)) throw PageFault{Status::corrupt_index};
    Page& bytes = cache_[page_number];
    encode_node(node, header_, bytes);
    if (!write_at(file_.get(), bytes.data(), bytes.size(), static_cast<std::int64_t>(page_number) * index_page_size)) {
      throw PageFault{Status::write_failed};
    }
  }

  std::uint32_t allocate_page() {
    if (header_.page_count >= 0x7FFFFFFFu / index_page_size) throw PageFault{Status::write_failed};
    return header_.page_count++;
  }

  // ---- running operations ----

  Status begin_read() {
    // While this handle holds the file lock nobody else changes the file.
    if (holding_lock_ && held_view_fresh_) return Status::ok;
    if (cache_.size() > max_cached_pages) drop_cache();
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

  template <typename Operation>
  Status run_read(Operation&& operation) {
    for (int attempt = 0; attempt < 8; ++attempt) {
      if (Status status = begin_read(); status != Status::ok) return status;
      try {
        return operation();
      } catch (const ViewChanged&) {
        continue;
      } catch (const PageFault& fault) {
        return fault.status;
      }
    }
    return Status::read_failed;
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
      FileStamp stamp;
      if (!stamp_file(file_.get(), stamp)) return Status::read_failed;
      drop_cache();
      if (Status status = reload_header(stamp); status != Status::ok) return status;
    }
    std::uint32_t root = header_.root;
    std::uint32_t page_count = header_.page_count;
    writing_ = true;
    Status result = Status::ok;
    try {
      result = operation();
      if (result == Status::ok && (header_.root != root || header_.page_count != page_count)) {
        std::uint8_t bytes[8];
        write_u32(bytes, header_.root);
        write_u32(bytes + 4, header_.page_count);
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
      if (!holding_lock_) {
        stamp_file(file_.get(), stamp_);
        checked_ms_ = coarse_clock_ms();
      }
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
  void descend_edge(std::vector<PathStep>& path, std::uint32_t page, Edge edge) {
    for (;;) {
      if (path.size() >= static_cast<std::size_t>(max_depth)) throw PageFault{Status::corrupt_index};
      PageView page_view = view(page);
      int count = page_view.count();
      if (page_view.leaf()) {
        path.push_back({page, edge == Edge::leftmost ? 0 : std::max(0, count - 1)});
        check_depth(path.size());
        return;
      }
      int slot = edge == Edge::leftmost ? 0 : count;
      path.push_back({page, slot});
      page = page_view.child(slot);
    }
  }

  // Moves the path to the first entry of the next leaf; false (path
  // unchanged) at the last leaf.
  bool next_leaf(std::vector<PathStep>& path) {
    for (int level = static_cast<int>(path.size()) - 2; level >= 0; --level) {
      PageView parent = view(path[static_cast<std::size_t>(level)].page);
      if (path[static_cast<std::size_t>(level)].slot < parent.count()) {
        path.resize(static_cast<std::size_t>(level) + 1);
        int slot = ++path.back().slot;
        descend_edge(path, parent.child(slot), Edge::leftmost);
        return true;
      }
    }
    return false;
  }

  bool previous_leaf(std::vector<PathStep>& path) {
    for (int level = static_cast<int>(path.size()) - 2; level >= 0; --level) {
      PageView parent = view(path[static_cast<std::size_t>(level)].page);
      if (path[static_cast<std::size_t>(level)].slot > 0) {
        path.resize(static_cast<std::size_t>(level) + 1);
        int slot = --path.back().slot;
        descend_edge(path, parent.child(slot), Edge::rightmost);
        return true;
      }
    }
    return false;
  }

  int leaf_count(const std::vector<PathStep>& path) { return view(path.back().page).count(); }

  // The path to the first entry not below `target`; its leaf slot equals the
  // leaf's count when every entry is below it (the end).
  std::vector<PathStep> lower_bound(const Target& target) {
    std::vector<PathStep> path;
    std::uint32_t page = header_.root;
    for (;;) {
      if (path.size() >= static_cast<std::size_t>(max_depth)) throw PageFault{Status::corrupt_index};
      PageView page_view = view(page);
      int count = page_view.count();
      if (page_view.leaf()) {
        int low = 0;
        int high = count;
        while (low < high) {
          int middle = (low + high) / 2;
          if (compare_entry(page_view, middle, target) < 0) low = middle + 1; else high = middle;
        }
        path.push_back({page, low});
        check_depth(path.size());
        break;
      }
      int low = 0;
      int high = count;
      while (low < high) {
        int middle = (low + high) / 2;
        if (compare_keys(page_view.key(middle), target.key, target.length, header_.key_type) < 0) low = middle + 1;
        else high = middle;
      }
      path.push_back({page, low});
      page = page_view.child(low);
    }
    // Equal keys (or a separator left larger by a removal) may continue in
    // the following leaves.
    for (std::uint32_t guard = 0; path.back().slot >= leaf_count(path); ++guard) {
      if (guard > header_.page_count) throw PageFault{Status::corrupt_index};
      std::vector<PathStep> next = path;
      if (!next_leaf(next)) break;
      PageView leaf = view(next.back().page);
      int slot = 0;
      while (slot < leaf.count() && compare_entry(leaf, slot, target) < 0) ++slot;
      next.back().slot = slot;
      path = std::move(next);
    }
    return path;
  }

  // Steps the path one entry; false (path unchanged) at the end / start.
  bool step_forward(std::vector<PathStep>& path) {
    if (path.back().slot + 1 < leaf_count(path)) {
      ++path.back().slot;
      return true;
    }
    std::vector<PathStep> next = path;
    for (std::uint32_t guard = 0; guard <= header_.page_count; ++guard) {
      if (!next_leaf(next)) return false;
      if (leaf_count(next) > 0) {
        path = std::move(next);
        return true;
      }
    }
    throw PageFault{Status::corrupt_index};
  }

  bool step_backward(std::vector<PathStep>& path) {
    if (path.back().slot > 0 && path.back().slot <= leaf_count(path)) {
      --path.back().slot;
      return true;
    }
    std::vector<PathStep> previous = path;
    for (std::uint32_t guard = 0; guard <= header_.page_count; ++guard) {
      if (!previous_leaf(previous)) return false;
      if (leaf_count(previous) > 0) {
        previous.back().slot = leaf_count(previous) - 1;
        path = std::move(previous);
        return true;
      }
    }
    throw PageFault{Status::corrupt_index};
  }

  bool at_entry(const std::vector<PathStep>& path) { return path.back().slot < leaf_count(path); }

  bool index_empty() {
    PageView root = view(header_.root);
    return root.leaf() && root.count() == 0;
  }

  // ---- the position ----

  void take_position(const std::vector<PathStep>& path) {
    cursor_ = path;
    PageView leaf = view(path.back().page);
    position_key_.assign(leaf.key(path.back().slot));
    position_record_ = static_cast<std::int32_t>(leaf.record_number(path.back().slot));
    positioned_ = true;
    cursor_generation_ = generation_;
  }

  void clear_position() {
    cursor_.clear();
    position_key_.clear();
    position_record_ = 0;
    positioned_ = false;
  }

  Status first(Edge edge) {
    if (index_empty()) {
      clear_position();
      return Status::index_empty;
    }
    std::vector<PathStep> path;
    descend_edge(path, header_.root, edge);
    if (!at_entry(path)) {
      bool moved = edge == Edge::leftmost ? step_forward(path) : step_backward(path);
      if (!moved) {
        clear_position();
        return Status::index_empty;
      }
    }
    take_position(path);
    steps_ = 0;
    return Status::boundary;
  }

  Status find(std::string_view key, std::uint32_t record_number, FindMode mode) {
    std::string padded;
    Target target;
    if (mode == FindMode::exact) {
      padded.assign(key);
      padded.resize(static_cast<std::size_t>(header_.key_length), ' ');
      target = Target{padded, padded.size(), true, record_number};
    } else {
      target = Target{key, key.size(), false, 0};
    }
    if (index_empty()) {
      clear_position();
      return Status::index_empty;
    }
    steps_ = 0;
    std::vector<PathStep> path = lower_bound(target);
    if (at_entry(path)) {
      PageView leaf = view(path.back().page);
      if (compare_entry(leaf, path.back().slot, target) == 0) {
        take_position(path);
        return Status::ok;
      }
    }
    std::vector<PathStep> before = path;
    if (step_backward(before)) {
      take_position(before);
      return Status::not_found;
    }
    if (!at_entry(path) && !step_forward(path)) {
      clear_position();
      return Status::index_empty;
    }
    take_position(path);
    return Status::boundary;
  }

  enum class Direction { forward, backward };

  // A well-formed index has no more entries than this; walking further in
  // one direction means pages are linked from two places.
  std::uint64_t step_limit() const {
    return static_cast<std::uint64_t>(header_.page_count) * static_cast<std::uint64_t>(header_.keys_per_page) + 2;
  }

  Status step(Direction direction) {
    if (!positioned_) return first(direction == Direction::forward ? Edge::leftmost : Edge::rightmost);
    if (direction != last_direction_) steps_ = 0;
    last_direction_ = direction;
    if (++steps_ > step_limit()) return Status::corrupt_index;
    std::vector<PathStep> path;
    if (cursor_generation_ == generation_) {
      path = cursor_;
    } else {
      // The tree changed since the position was taken: find it again.
      if (index_empty()) {
        clear_position();
        return Status::index_empty;
      }
      Target target{position_key_, position_key_.size(), true, static_cast<std::uint32_t>(position_record_)};
      path = lower_bound(target);
      bool same = at_entry(path) && compare_entry(view(path.back().page), path.back().slot, target) == 0;
      if (!same) {
        // The entry itself is gone: its neighbour is the step's result.
        if (direction == Direction::forward) {
          if (at_entry(path)) {
            take_position(path);
            return Status::ok;
          }
          if (!step_backward(path)) return first(Edge::leftmost);
          take_position(path);
          return Status::boundary;
        }
        if (step_backward(path)) {
          take_position(path);
          return Status::ok;
        }
        if (!at_entry(path) && !step_forward(path)) return first(Edge::leftmost);
        take_position(path);
        return Status::boundary;
      }
    }
    bool moved = direction == Direction::forward ? step_forward(path) : step_backward(path);
    take_position(path);
    return moved ? Status::ok : Status::boundary;
  }

  // Fast path of a step inside the cached leaf: no descent, no copy of the path.
  bool quick_step(Direction direction) {
    if (!positioned_ || cursor_generation_ != generation_ || direction != last_direction_) return false;
    if (steps_ + 1 >= step_limit()) return false;  // let the full step report it
    auto found = cache_.find(cursor_.back().page);
    if (found == cache_.end()) return false;
    PageView leaf(found->second.data(), header_.entry_size, header_.key_length);
    int slot = cursor_.back().slot + (direction == Direction::forward ? 1 : -1);
    if (slot < 0 || slot >= leaf.count()) return false;
    cursor_.back().slot = slot;
    position_key_.assign(leaf.key(slot));
    position_record_ = static_cast<std::int32_t>(leaf.record_number(slot));
    ++steps_;
    return true;
  }

  // ---- changes ----

  Status insert(const std::string& key, std::uint32_t record_number) {
    if (header_.uniqueness == Uniqueness::unique) {
      std::vector<PathStep> same = lower_bound(Target{key, key.size(), false, 0});
      if (at_entry(same) && compare_entry(view(same.back().page), same.back().slot, Target{key, key.size(), false, 0}) == 0) {
        return Status::duplicate_key;
      }
    }
    std::vector<PathStep> path = lower_bound(Target{key, key.size(), true, record_number});
    std::size_t level = path.size() - 1;
    std::uint32_t page = path[level].page;
    Node leaf = node(page);
    auto slot = static_cast<std::size_t>(path[level].slot);
    bool at_end = slot == leaf.entries.size();
    leaf.entries.insert(leaf.entries.begin() + static_cast<std::ptrdiff_t>(slot), NodeEntry{0, record_number, key});

    // What the parent must learn about the child at its slot.
    std::optional<std::uint32_t> right_page;
    std::string left_max;
    bool subtree_max_changed = at_end;
    std::string subtree_max = leaf.entries.back().key;
    if (leaf.entries.size() <= static_cast<std::size_t>(header_.keys_per_page)) {
      write_node(page, leaf);
    } else {
      std::size_t keep = (leaf.entries.size() + 1) / 2;
      Node right;
      right.leaf = true;
      right.entries.assign(leaf.entries.begin() + static_cast<std::ptrdiff_t>(keep), leaf.entries.end());
      leaf.entries.resize(keep);
      std::uint32_t new_page = allocate_page();
      write_node(new_page, right);
      write_node(page, leaf);
      right_page = new_page;
      left_max = leaf.entries.back().key;
      subtree_max = right.entries.back().key;
    }

    while (level > 0 && (right_page || subtree_max_changed)) {
      --level;
      std::uint32_t parent_page = path[level].page;
      Node parent = node(parent_page);
      auto child_slot = static_cast<std::size_t>(path[level].slot);
      bool rightmost = child_slot == parent.entries.size();
      bool parent_max_changed = false;
      if (right_page) {
        if (!rightmost) {
          std::string old_key = parent.entries[child_slot].key;
          parent.entries[child_slot].key = left_max;
          parent.entries.insert(parent.entries.begin() + static_cast<std::ptrdiff_t>(child_slot) + 1,
                                NodeEntry{*right_page, 0, subtree_max_changed ? subtree_max : old_key});
        } else {
          parent.entries.push_back(NodeEntry{parent.rightmost, 0, left_max});
          parent.rightmost = *right_page;
          parent_max_changed = subtree_max_changed;
        }
      } else if (!rightmost) {
        parent.entries[child_slot].key = subtree_max;
      } else {
        parent_max_changed = true;
      }
      right_page.reset();
      subtree_max_changed = parent_max_changed;
      if (parent.entries.size() <= static_cast<std::size_t>(header_.keys_per_page)) {
        write_node(parent_page, parent);
        continue;
      }
      // Interior split: the left page keeps the first half of the children,
      // the key between the halves goes up as the left page's separator.
      std::size_t children = parent.entries.size() + 1;
      std::size_t left_children = (children + 1) / 2;
      Node right;
      right.leaf = false;
      right.entries.assign(parent.entries.begin() + static_cast<std::ptrdiff_t>(left_children), parent.entries.end());
      right.rightmost = parent.rightmost;
      left_max = parent.entries[left_children - 1].key;
      parent.rightmost = parent.entries[left_children - 1].child;
      parent.entries.resize(left_children - 1);
      std::uint32_t new_page = allocate_page();
      write_node(new_page, right);
      write_node(parent_page, parent);
      right_page = new_page;
    }
    if (level == 0 && right_page) {
      // Root split: a new root over the two halves.
      Node root;
      root.leaf = false;
      root.entries.push_back(NodeEntry{path[0].page, 0, left_max});
      root.rightmost = *right_page;
      std::uint32_t new_root = allocate_page();
      write_node(new_root, root);
      header_.root = new_root;
    }
    position_key_ = key;
    position_record_ = static_cast<std::int32_t>(record_number);
    positioned_ = true;
    return Status::ok;
  }

  Status remove(const std::string& key, std::uint32_t record_number) {
    Target target{key, key.size(), true, record_number};
    std::vector<PathStep> path = lower_bound(target);
    if (!at_entry(path) || compare_entry(view(path.back().page), path.back().slot, target) != 0) {
      return Status::entry_missing;
    }
    std::size_t level = path.size() - 1;
    Node leaf = node(path[level].page);
    auto slot = static_cast<std::size_t>(path[level].slot);
    leaf.entries.erase(leaf.entries.begin() + static_cast<std::ptrdiff_t>(slot));
    position_key_ = key;
    position_record_ = static_cast<std::int32_t>(record_number);
    positioned_ = true;

    bool max_changed = false;
    std::string new_max;
    bool child_gone = false;
    if (!leaf.entries.empty() || level == 0) {
      write_node(path[level].page, leaf);
      max_changed = !leaf.entries.empty() && slot == leaf.entries.size();
      if (max_changed) new_max = leaf.entries.back().key;
    } else {
      child_gone = true;  // the emptied page stays unused in the file
    }
    while (level > 0 && (max_changed || child_gone)) {
      --level;
      std::uint32_t parent_page = path[level].page;
      Node parent = node(parent_page);
      auto child_slot = static_cast<std::size_t>(path[level].slot);
      bool rightmost = child_slot == parent.entries.size();
      if (child_gone) {
        child_gone = false;
        max_changed = false;
        if (!rightmost) {
          parent.entries.erase(parent.entries.begin() + static_cast<std::ptrdiff_t>(child_slot));
        } else if (!parent.entries.empty()) {
          parent.rightmost = parent.entries.back().child;
          new_max = parent.entries.back().key;
          parent.entries.pop_back();
          max_changed = true;
        } else if (level > 0) {
          child_gone = true;  // no child left: this page goes too
          continue;
        } else {
          parent = Node{};  // the root lost its last child: an empty leaf
        }
      } else if (!rightmost) {
        parent.entries[child_slot].key = new_max;
        max_changed = false;
      }
      write_node(parent_page, parent);
    }
    // A root with one child gives way to it (all leaves stay at one depth).
    for (int guard = 0; guard < max_depth; ++guard) {
      PageView root = view(header_.root);
      if (root.leaf() || root.count() > 0) break;
      header_.root = root.child(0);
    }
    return Status::ok;
  }

  Status clear() {
    header_.root = 1;
    header_.page_count = 2;
    std::uint8_t bytes[8];
    write_u32(bytes, header_.root);
    write_u32(bytes + 4, header_.page_count);
    if (!write_at(file_.get(), bytes, sizeof bytes, 0)) return Status::write_failed;
    cache_.clear();
    write_node(1, Node{});
    if (::ftruncate(file_.get(), 2 * index_page_size) != 0) return Status::write_failed;
    clear_position();
    return Status::ok;
  }

  Status hold_file_lock() {
    if (holding_lock_) return Status::ok;
    if (!lock_range(file_.get(), whole_file_range(), LockKind::exclusive, LockWait::wait)) return Status::lock_failed;
    holding_lock_ = true;
    held_view_fresh_ = false;
    return Status::ok;
  }

  void release_file_lock() {
    if (holding_lock_ && file_.valid()) {
      stamp_file(file_.get(), stamp_);
      checked_ms_ = coarse_clock_ms();
      unlock_range(file_.get(), whole_file_range());
    }
    holding_lock_ = false;
    held_view_fresh_ = false;
  }

  std::shared_ptr<LibraryState> state_;
  std::filesystem::path path_;
  FileDescriptor file_;
  IndexHeader header_;
  FileStamp stamp_;
  std::int64_t checked_ms_ = 0;
  std::unordered_map<std::uint32_t, Page> cache_;
  std::uint64_t generation_ = 1;
  int tree_depth_ = -1;
  bool writing_ = false;
  bool holding_lock_ = false;
  bool held_view_fresh_ = false;  // pages and header read since the held lock was taken

  std::vector<PathStep> cursor_;
  std::string position_key_;
  std::int32_t position_record_ = 0;
  bool positioned_ = false;
  std::uint64_t cursor_generation_ = 0;
  Direction last_direction_ = Direction::forward;
  std::uint64_t steps_ = 0;
};

// ---- opening and creating ----

OpenedIndex open_index_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path) {
  FileDescriptor file = FileDescriptor::open(path, OpenMode::read_write);
  if (!file.valid()) return {Status::open_failed, nullptr};
  Page bytes {};
  FileStamp stamp;
  IndexHeader header;
  {
    ScopedLock lock(file.get(), whole_file_range(), LockKind::shared);
    if (!stamp_file(file.get(), stamp)) return {Status::read_failed, nullptr};
    if (!read_at(file.get(), bytes.data(), bytes.size(), 0)) return {Status::corrupt_index, nullptr};
    if (Status status = decode_index_header(bytes, stamp.size, header); status != Status::ok) return {status, nullptr};
  }
  auto impl = std::make_unique<Index::Impl>(state, path, std::move(file), std::move(header), stamp);
  if (!state->register_file(impl.get())) return {Status::too_many_files, nullptr};
  return {Status::ok, std::make_unique<Index>(std::move(impl))};
}

OpenedIndex create_index_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path,
                              const IndexSpec& spec) {
  IndexHeader header;
  if (Status status = check_index_spec(spec, header); status != Status::ok) return {status, nullptr};
  if (static_cast<int>(state->open_files.size()) >= state->open_file_limit) return {Status::too_many_files, nullptr};
  {
    FileDescriptor file = FileDescriptor::open(path, OpenMode::create);
    if (!file.valid()) return {Status::create_failed, nullptr};
    std::vector<std::uint8_t> bytes(2 * index_page_size, 0);  // header and an empty root leaf
    encode_index_header(header, std::span<std::uint8_t>(bytes.data(), index_page_size));
    if (!write_at(file.get(), bytes.data(), bytes.size(), 0)) return {Status::create_failed, nullptr};
  }
  return open_index_file(state, path);
}

// ---- the public face ----

Index::Index(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Index::~Index() = default;

const std::filesystem::path& Index::path() const { return impl_->path_; }
const std::string& Index::expression() const { return impl_->header_.expression; }
int Index::key_length() const { return impl_->header_.key_length; }
KeyType Index::key_type() const { return impl_->header_.key_type; }
Uniqueness Index::uniqueness() const { return impl_->header_.uniqueness; }
int Index::keys_per_page() const { return impl_->header_.keys_per_page; }

namespace {

template <typename Operation>
Status guarded(LibraryState& state, bool open, Operation&& operation) {
  if (state.failed()) return state.status;
  if (!open) return state.record(Status::not_open);
  return state.record(operation());
}

}  // namespace

Status Index::find_key(std::string_view key, std::int32_t record_number, FindMode mode) {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] {
    if (key.size() > static_cast<std::size_t>(impl_->header_.key_length)) return Status::bad_key;
    return impl_->run_read([&] { return impl_->find(key, static_cast<std::uint32_t>(record_number), mode); });
  });
}

Status Index::first_entry() {
  return guarded(*impl_->state_, impl_->file_.valid(),
                 [&] { return impl_->run_read([&] { return impl_->first(Impl::Edge::leftmost); }); });
}

Status Index::last_entry() {
  return guarded(*impl_->state_, impl_->file_.valid(),
                 [&] { return impl_->run_read([&] { return impl_->first(Impl::Edge::rightmost); }); });
}

Status Index::next_entry() {
  LibraryState& state = *impl_->state_;
  if (!state.failed() && impl_->file_.valid() && impl_->begin_read() == Status::ok &&
      impl_->quick_step(Impl::Direction::forward)) {
    return Status::ok;
  }
  return guarded(state, impl_->file_.valid(),
                 [&] { return impl_->run_read([&] { return impl_->step(Impl::Direction::forward); }); });
}

Status Index::previous_entry() {
  LibraryState& state = *impl_->state_;
  if (!state.failed() && impl_->file_.valid() && impl_->begin_read() == Status::ok &&
      impl_->quick_step(Impl::Direction::backward)) {
    return Status::ok;
  }
  return guarded(state, impl_->file_.valid(),
                 [&] { return impl_->run_read([&] { return impl_->step(Impl::Direction::backward); }); });
}

std::string_view Index::key() const { return impl_->position_key_; }
std::int32_t Index::record_number() const { return impl_->position_record_; }

namespace {

Status padded_key(std::string_view key, int key_length, std::string& padded) {
  if (key.size() > static_cast<std::size_t>(key_length)) return Status::bad_key;
  padded.assign(key);
  padded.resize(static_cast<std::size_t>(key_length), ' ');
  return Status::ok;
}

}  // namespace

Status Index::add_key(std::string_view key, std::int32_t record_number) {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] {
    std::string padded;
    if (Status status = padded_key(key, impl_->header_.key_length, padded); status != Status::ok) return status;
    if (record_number < 1) return Status::bad_record_number;
    return impl_->run_write([&] { return impl_->insert(padded, static_cast<std::uint32_t>(record_number)); });
  });
}

Status Index::remove_key(std::string_view key, std::int32_t record_number) {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] {
    std::string padded;
    if (Status status = padded_key(key, impl_->header_.key_length, padded); status != Status::ok) return status;
    return impl_->run_write([&] { return impl_->remove(padded, static_cast<std::uint32_t>(record_number)); });
  });
}

Status Index::remove_all_entries() {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] { return impl_->run_write([&] { return impl_->clear(); }); });
}

Status Index::hold_file_lock() {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] { return impl_->hold_file_lock(); });
}

void Index::release_file_lock() { impl_->release_file_lock(); }

Status Index::close() {
  if (!impl_->file_.valid()) return Status::not_open;
  return impl_->close();
}

bool Index::is_open() const { return impl_->file_.valid(); }

}  // namespace tessary::dbase
