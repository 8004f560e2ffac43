// The scans of the hard and the soft search over a RecordCursor, without a
// screen: the progress loop with its steps and abort question, the field
// test, and the work per record of each search.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "search/record_cursor.h"
#include "search/scan_progress.h"
#include "search/search_state.h"
#include "search/search_words.h"

namespace tessary::search {

enum class ScanEnd { completed, aborted };

inline constexpr int kProgressSteps = 20;
inline constexpr int kPercentPerStep = 5;
inline constexpr int kStepPauseMs = 250;

// Runs `work` on the current record, steps with scan next and repeats until
// the step hits the end; the caller has called scan_first. The box opens at
// 0 and advances 5 every running record count / 20 records (every record
// below 20); at each advance pending input asks the abort question, and Yes
// ends the scan; after the question, whatever the answer, the scan pauses
// 250 ms and takes the input left. Without pending input it never pauses.
ScanEnd run_progress_loop(RecordCursor& cursor, ScanProgress& progress,
                          const std::function<void()>& work);

// The field test: the current record's field begins with the search text,
// letters compared without regard to case. False for an unsearchable field.
bool field_matches(const RecordCursor& cursor, int search_field, std::string_view search_text);

// The hard search's scan on `search_field` (searchable, the field the
// cursor was made for) with the state's search text: scan first, last kind
// hard, every match counted, the first 100 kept, first and last match.
// The field test runs over the rows read ahead, and the walk in index order
// takes the current record's result. `every_match`, when given, receives
// every matching record number in index order.
ScanEnd hard_scan(SearchState& state, RecordCursor& cursor, int search_field,
                  ScanProgress& progress, std::vector<std::int32_t>* every_match = nullptr);

// The soft search's scan: empties the result table, scores every record's
// field against `words` and sets the kept count to the hits. The scores of
// the rows read ahead are worked out first, on several threads for a large
// table; the walk in index order inserts the current record's, so the hits
// and their order are those of scoring record by record. The search field
// is left to the caller.
ScanEnd soft_scan(SearchState& state, RecordCursor& cursor, int search_field,
                  std::vector<SearchWord> words, ScanProgress& progress);

}  // namespace tessary::search
