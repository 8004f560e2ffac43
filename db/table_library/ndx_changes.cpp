// Changes to the index tree: adding and removing entries with page splits
// and emptied pages, and emptying the whole index.

#include "db/table_library/ndx_index_impl.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <unistd.h>

#include "platform/little_endian.h"

namespace tessary::dbase {

Status Index::Impl::insert(const std::string& key, std::uint32_t record_number) {
  if (header_.uniqueness == Uniqueness::unique) {
    std::vector<PathStep> same = lower_bound(Target{key, key.size(), false, 0});
    if (at_entry(same) && compare_entry(view(same.back().page), same.back().slot, Target{key, key.size(), false, 0}) == 0) {
      return Status::duplicate_key;
    }
  }
  std::vector<PathStep> path = lower_bound(Target{key, key.size(), true, record_number});
  if (insert_inside_leaf(key, record_number, path.back())) {
    position_key_ = key;
    position_record_ = static_cast<std::int32_t>(record_number);
    positioned_ = true;
    return Status::ok;
  }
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

bool Index::Impl::insert_inside_leaf(const std::string& key, std::uint32_t record_number, const PathStep& leaf) {
  std::uint8_t* bytes = cached(leaf.page);
  if (bytes == nullptr) return false;
  PageView view(bytes, header_.entry_size, header_.key_length);
  int count = view.count();
  if (!view.leaf() || leaf.slot >= count || count >= header_.keys_per_page) return false;
  // The same bytes encode_node writes for the grown entry list: entries
  // shifted up one place, the new one at its slot, key padding and the rest
  // of the page zero.
  auto entry_size = static_cast<std::size_t>(header_.entry_size);
  auto key_length = static_cast<std::size_t>(header_.key_length);
  const std::span<std::uint8_t> page(bytes, index_page_size);
  const std::size_t offset = 4 + static_cast<std::size_t>(leaf.slot) * entry_size;
  std::uint8_t* at = bytes + offset;
  std::memmove(at + entry_size, at, static_cast<std::size_t>(count - leaf.slot) * entry_size);
  platform::put_u32(page, offset, 0);
  platform::put_u32(page, offset + 4, record_number);
  std::memcpy(at + 8, key.data(), std::min(key.size(), key_length));
  platform::put_u32(page, 0, static_cast<std::uint32_t>(count + 1));
  std::uint8_t* end = bytes + 4 + static_cast<std::size_t>(count + 1) * entry_size;
  if (entry_size > key_length + 8) {
    for (std::uint8_t* entry = bytes + 4; entry < end; entry += entry_size) {
      std::memset(entry + 8 + key_length, 0, entry_size - 8 - key_length);
    }
  }
  std::memset(end, 0, static_cast<std::size_t>(bytes + index_page_size - end));
  write_page(leaf.page, bytes);
  return true;
}

Status Index::Impl::remove(const std::string& key, std::uint32_t record_number) {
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

Status Index::Impl::clear() {
  header_.root = 1;
  header_.page_count = 2;
  std::uint8_t bytes[8];
  platform::put_u32(bytes, 0, header_.root);
  platform::put_u32(bytes, 4, header_.page_count);
  if (!write_at(file_.get(), bytes, sizeof bytes, 0)) return Status::write_failed;
  cache_.clear();
  write_node(1, Node{});
  if (::ftruncate(file_.get(), 2 * index_page_size) != 0) return Status::write_failed;
  clear_position();
  return Status::ok;
}

}  // namespace tessary::dbase
