// Index descents and steps, and the position they leave.

#include "db/table_library/ndx_index_impl.h"

#include <algorithm>

namespace tessary::dbase {

void Index::Impl::descend_edge(std::vector<PathStep>& path, std::uint32_t page, Edge edge) {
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

bool Index::Impl::next_leaf(std::vector<PathStep>& path) {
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

bool Index::Impl::previous_leaf(std::vector<PathStep>& path) {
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

auto Index::Impl::lower_bound(const Target& target) -> std::vector<PathStep> {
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

bool Index::Impl::step_forward(std::vector<PathStep>& path) {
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

bool Index::Impl::step_backward(std::vector<PathStep>& path) {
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

bool Index::Impl::index_empty() {
  PageView root = view(header_.root);
  return root.leaf() && root.count() == 0;
}

void Index::Impl::take_position(const std::vector<PathStep>& path) {
  cursor_ = path;
  PageView leaf = view(path.back().page);
  position_key_.assign(leaf.key(path.back().slot));
  position_record_ = static_cast<std::int32_t>(leaf.record_number(path.back().slot));
  positioned_ = true;
  cursor_generation_ = generation_;
}

void Index::Impl::clear_position() {
  cursor_.clear();
  position_key_.clear();
  position_record_ = 0;
  positioned_ = false;
}

Status Index::Impl::first(Edge edge) {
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

Status Index::Impl::find(std::string_view key, std::uint32_t record_number, FindMode mode) {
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

Status Index::Impl::step(Direction direction) {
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

bool Index::Impl::quick_step(Direction direction) {
  if (!positioned_ || cursor_generation_ != generation_ || direction != last_direction_) return false;
  if (steps_ + 1 >= step_limit()) return false;  // let the full step report it
  const std::uint8_t* bytes = cached(cursor_.back().page);
  if (bytes == nullptr) return false;
  PageView leaf(bytes, header_.entry_size, header_.key_length);
  int slot = cursor_.back().slot + (direction == Direction::forward ? 1 : -1);
  if (slot < 0 || slot >= leaf.count()) return false;
  cursor_.back().slot = slot;
  position_key_.assign(leaf.key(slot));
  position_record_ = static_cast<std::int32_t>(leaf.record_number(slot));
  ++steps_;
  return true;
}

}  // namespace tessary::dbase
