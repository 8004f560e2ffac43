// The result table of the search state: 100 entries of a score (used by the
// soft search only) and a record number. An entry with score 0 and record
// number 0 is empty.
#pragma once

#include <array>
#include <cstdint>

namespace tessary::search {

struct ResultEntry {
  std::int16_t score = 0;
  std::int32_t record_number = 0;
  bool operator==(const ResultEntry&) const = default;
};

class ResultTable {
 public:
  static constexpr int kCapacity = 100;

  // Every entry empty, kept count 0.
  void clear();

  const ResultEntry& entry(int index) const { return entries_[index]; }
  ResultEntry& entry(int index) { return entries_[index]; }
  const std::array<ResultEntry, kCapacity>& entries() const { return entries_; }

  // The number of leading entries that hold results, 0 to 100.
  int kept_count() const { return kept_count_; }
  void set_kept_count(int count);

  // Hard search: stores the record in entry kept_count and counts it; false
  // (nothing stored) once 100 are kept.
  bool append_record(std::int32_t record_number);

  // Soft search: inserts a hit before the first entry whose score is less
  // than `score`, shifting the entries from there one place down (entry 99
  // falls off); false when no entry scores less (the hit is dropped). Hits of
  // equal score thus stay in the order they were inserted. Does not change
  // the kept count; see count_soft_hits().
  bool insert_hit(std::int16_t score, std::int32_t record_number);

  // The number of entries from entry 0 on that hold a record number other
  // than 0, at most 100.
  int count_soft_hits() const;

  // Paging: the record becomes entry 0, the others move one place down and
  // entry 99 falls off.
  void push_front(std::int32_t record_number);
  // Paging: the record becomes entry 99, the others move one place up and
  // entry 0 falls off.
  void push_back(std::int32_t record_number);

 private:
  std::array<ResultEntry, kCapacity> entries_{};
  int kept_count_ = 0;
};

}  // namespace tessary::search
