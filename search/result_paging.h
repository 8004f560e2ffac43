// Paging through a hard search result of 100 matches or more: Top, Up, Down
// and Bottom rescan the drawing records in index order around the kept page
// and put the matches into the result table, then rebuild the entry texts.
#pragma once

#include "search/record_cursor.h"
#include "search/search_state.h"

namespace tessary::search {

enum class PageButton { top, up, down, bottom };

// The "Working" notice shown while a page step runs.
class WorkingNotice {
 public:
  virtual ~WorkingNotice() = default;
  virtual void show() = 0;
  virtual void hide() = 0;
};

inline constexpr int kRecordsPerNoticeToggle = 99;
inline constexpr int kPageStepMatches = 50;

// Pages the state's result table. `first_visible` and `highlighted` are the
// list rows; Up when entry 0 is the first match and Down when entry 99 is the
// last match change nothing.
void page_results(SearchState& state, RecordCursor& cursor, PageButton button,
                  WorkingNotice& notice, int& first_visible, int& highlighted);

}  // namespace tessary::search
