#include "search/result_paging.h"

#include "search/entry_texts.h"
#include "search/scan_driver.h"

namespace tessary::search {
namespace {

constexpr int kLastEntry = ResultTable::kCapacity - 1;

// Counts the visited records and switches the notice on after the first 99,
// off after the next 99, and so on; off at the end.
class NoticeToggle {
 public:
  explicit NoticeToggle(WorkingNotice& notice) : notice_(notice) {}
  NoticeToggle(const NoticeToggle&) = delete;
  NoticeToggle& operator=(const NoticeToggle&) = delete;
  ~NoticeToggle() {
    if (shown_) notice_.hide();
  }
  void visited() {
    if (++visited_ % kRecordsPerNoticeToggle != 0) return;
    if (shown_) {
      notice_.hide();
    } else {
      notice_.show();
    }
    shown_ = !shown_;
  }

 private:
  WorkingNotice& notice_;
  int visited_ = 0;
  bool shown_ = false;
};

// Visits records from the current one on (forwards or backwards), calling
// `found` for each match until it returns false or the index ends.
template <typename Found>
void walk(const SearchState& state, RecordCursor& cursor, bool forward, NoticeToggle& toggle,
          Found&& found) {
  while (true) {
    const bool match = field_matches(cursor, state.search_field, state.search_text);
    toggle.visited();
    if (match && !found(cursor.current_record_number())) return;
    if (!(forward ? cursor.scan_next() : cursor.scan_previous())) return;
  }
}

// Top and Bottom: the 100 matches from the first match forwards into
// entries 0, 1, 2, ..., or from the last match backwards into 99, 98, ...
void fill_from_edge(SearchState& state, RecordCursor& cursor, bool forward, NoticeToggle& toggle) {
  cursor.read_record(forward ? state.first_match : state.last_match);
  int stored = 0;
  walk(state, cursor, forward, toggle, [&](std::int32_t record) {
    state.results.entry(forward ? stored : kLastEntry - stored) = ResultEntry{0, record};
    return ++stored < ResultTable::kCapacity;
  });
}

// Up and Down: up to 50 matches before entry 0, each put in front, or after
// entry 99, each put at the end; as many entries fall off the other end.
void shift_page(SearchState& state, RecordCursor& cursor, bool forward, NoticeToggle& toggle) {
  ResultTable& table = state.results;
  cursor.read_record(table.entry(forward ? kLastEntry : 0).record_number);
  if (!(forward ? cursor.scan_next() : cursor.scan_previous())) return;
  int stored = 0;
  walk(state, cursor, forward, toggle, [&](std::int32_t record) {
    if (forward) {
      table.push_back(record);
    } else {
      table.push_front(record);
    }
    return ++stored < kPageStepMatches;
  });
}

}  // namespace

void page_results(SearchState& state, RecordCursor& cursor, PageButton button,
                  WorkingNotice& notice, int& first_visible, int& highlighted) {
  const ResultTable& table = state.results;
  {
    NoticeToggle toggle(notice);
    switch (button) {
      case PageButton::top:
        first_visible = highlighted = 0;
        fill_from_edge(state, cursor, true, toggle);
        break;
      case PageButton::up:
        if (table.entry(0).record_number == state.first_match) return;
        first_visible = highlighted = 0;
        shift_page(state, cursor, false, toggle);
        break;
      case PageButton::down:
        if (table.entry(kLastEntry).record_number == state.last_match) return;
        first_visible = highlighted = kPageStepMatches;
        shift_page(state, cursor, true, toggle);
        break;
      case PageButton::bottom:
        first_visible = highlighted = kLastEntry;
        fill_from_edge(state, cursor, false, toggle);
        break;
    }
  }
  build_entry_texts(state, cursor);
}

}  // namespace tessary::search
