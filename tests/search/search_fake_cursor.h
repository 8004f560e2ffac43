// A RecordCursor over records held in memory, in index order, for tests of
// the scan driver and the paging; and a ScanProgress that records what the
// scan did with it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "search/record_cursor.h"
#include "search/scan_progress.h"

namespace tessary::search::testing {

struct FakeRecord {
  std::int32_t record_number = 0;
  std::string name;  // field 0; the other fields read "P1" (1) and "Lookup" + name (2)
  bool deleted = false;
};

class FakeCursor final : public RecordCursor {
 public:
  explicit FakeCursor(std::vector<FakeRecord> records) : records_(std::move(records)) {}

  void scan_first() override { move_to(0); }
  bool scan_next() override {
    if (position_ + 1 >= records_.size()) return false;
    move_to(position_ + 1);
    return true;
  }
  bool scan_previous() override {
    if (position_ == 0) return false;
    move_to(position_ - 1);
    return true;
  }
  bool read_record(std::int32_t record_number) override {
    for (std::size_t i = 0; i < records_.size(); ++i) {
      if (records_[i].record_number != record_number) continue;
      if (records_[i].deleted) return false;
      move_to(i);
      return true;
    }
    return false;
  }
  std::int32_t current_record_number() const override { return current_.record_number; }
  std::int32_t running_record_count() const override { return static_cast<std::int32_t>(records_.size()); }
  std::string_view field_text(int search_field) const override {
    switch (search_field) {
      case 0: return current_.name;
      case 1: return project_;
      case 2: return lookup_;
      default: return {};
    }
  }
  // The rows read ahead hold field 0, the name.
  std::int32_t row_count() const override {
    std::int32_t count = 0;
    for (const FakeRecord& record : records_) count = std::max(count, record.record_number);
    return count;
  }
  std::string_view row_text(std::int32_t record_number) const override {
    for (const FakeRecord& record : records_) {
      if (record.record_number == record_number) return record.name;
    }
    return {};
  }
  int visited() const { return visited_; }

 private:
  void move_to(std::size_t position) {
    position_ = position;
    ++visited_;
    if (records_[position].deleted) return;  // a deleted row leaves the record current
    current_ = records_[position];
    lookup_ = "Lookup " + current_.name;
  }

  std::vector<FakeRecord> records_;
  std::size_t position_ = 0;
  FakeRecord current_;
  std::string project_ = "P1      ";
  std::string lookup_;
  int visited_ = 0;
};

// Records `count` drawings named AB000001 ... in index order, row numbers 1 up.
inline std::vector<FakeRecord> numbered_records(int count, const char* prefix = "AB", int first_row = 1) {
  std::vector<FakeRecord> records;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%06d", prefix, i + 1);
    records.push_back({first_row + i, name, false});
  }
  return records;
}

// Pending input is offered at the advances listed in `press_at` (1 = the
// first advance); each question is answered from `answers` in turn.
class RecordingProgress final : public ScanProgress {
 public:
  std::vector<int> percents;
  std::vector<int> press_at;
  std::vector<bool> answers;
  std::vector<std::string> events;

  void open() override { events.push_back("open"); }
  void set_percent(int percent) override {
    if (percent != 0) {
      percents.push_back(percent);
      pending_ = std::find(press_at.begin(), press_at.end(), static_cast<int>(percents.size())) != press_at.end();
    }
  }
  bool input_pending() override { return pending_; }
  void take_input() override {
    events.push_back("take");
    pending_ = false;
  }
  bool confirm_abort() override {
    events.push_back("ask");
    const bool answer = asked_ < answers.size() && answers[asked_];
    ++asked_;
    return answer;
  }
  void pause_ms(int duration_ms) override { events.push_back("pause " + std::to_string(duration_ms)); }
  void close() override { events.push_back("close"); }

 private:
  bool pending_ = false;
  std::size_t asked_ = 0;
};

}  // namespace tessary::search::testing
