#include "search/result_table.h"

#include <algorithm>

namespace tessary::search {

void ResultTable::clear() {
  entries_.fill(ResultEntry{});
  kept_count_ = 0;
}

void ResultTable::set_kept_count(int count) { kept_count_ = std::clamp(count, 0, kCapacity); }

bool ResultTable::append_record(std::int32_t record_number) {
  if (kept_count_ >= kCapacity) return false;
  entries_[kept_count_] = ResultEntry{0, record_number};
  ++kept_count_;
  return true;
}

bool ResultTable::insert_hit(std::int16_t score, std::int32_t record_number) {
  // The table is sorted by descending score: the first entry scoring less
  // than `score` is found by halving.
  if (entries_[kCapacity - 1].score >= score) return false;
  const auto place = std::partition_point(entries_.begin(), entries_.end(),
                                          [score](const ResultEntry& entry) { return entry.score >= score; });
  const auto slot = static_cast<int>(place - entries_.begin());
  if (entries_[slot].score > 0) {
    std::copy_backward(entries_.begin() + slot, entries_.end() - 1, entries_.end());
  }
  entries_[slot] = ResultEntry{score, record_number};
  return true;
}

int ResultTable::count_soft_hits() const {
  int count = 0;
  while (count < kCapacity && entries_[count].record_number != 0) ++count;
  return count;
}

void ResultTable::push_front(std::int32_t record_number) {
  std::copy_backward(entries_.begin(), entries_.end() - 1, entries_.end());
  entries_[0] = ResultEntry{0, record_number};
}

void ResultTable::push_back(std::int32_t record_number) {
  std::copy(entries_.begin() + 1, entries_.end(), entries_.begin());
  entries_[kCapacity - 1] = ResultEntry{0, record_number};
}

}  // namespace tessary::search
