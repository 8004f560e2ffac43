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

}  // namespace

void page_results(SearchState& state, RecordCursor& cursor, PageButton button,
                  WorkingNotice& notice, int& first_visible, int& highlighted) {
  ResultTable& table = state.results;
  switch (button) {
    case PageButton::top: {
      first_visible = highlighted = 0;
      NoticeToggle toggle(notice);
      cursor.read_record(state.first_match);
      int stored = 0;
      walk(state, cursor, true, toggle, [&](std::int32_t record) {
        table.entry(stored++) = ResultEntry{0, record};
        return stored < ResultTable::kCapacity;
      });
      break;
    }
    case PageButton::up: {
      if (table.entry(0).record_number == state.first_match) return;
      first_visible = highlighted = 0;
      NoticeToggle toggle(notice);
      cursor.read_record(table.entry(0).record_number);
      if (cursor.scan_previous()) {
        int stored = 0;
        walk(state, cursor, false, toggle, [&](std::int32_t record) {
          table.push_front(record);
          return ++stored < kPageStepMatches;
        });
      }
      break;
    }
    case PageButton::down: {
      if (table.entry(kLastEntry).record_number == state.last_match) return;
      first_visible = highlighted = kPageStepMatches;
      NoticeToggle toggle(notice);
      cursor.read_record(table.entry(kLastEntry).record_number);
      if (cursor.scan_next()) {
        int stored = 0;
        walk(state, cursor, true, toggle, [&](std::int32_t record) {
          table.push_back(record);
          return ++stored < kPageStepMatches;
        });
      }
      break;
    }
    case PageButton::bottom: {
      first_visible = highlighted = kLastEntry;
      NoticeToggle toggle(notice);
      cursor.read_record(state.last_match);
      int stored = 0;
      walk(state, cursor, false, toggle, [&](std::int32_t record) {
        table.entry(kLastEntry - stored++) = ResultEntry{0, record};
        return stored < ResultTable::kCapacity;
      });
      break;
    }
  }
  build_entry_texts(state, cursor);
}

}  // namespace tessary::search
