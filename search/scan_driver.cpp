#include "search/scan_driver.h"

#include <algorithm>

#include "search/hard_match.h"
#include "search/parallel_ranges.h"
#include "search/search_fields.h"
#include "search/soft_score.h"

namespace tessary::search {
namespace {

void take_all_input(ScanProgress& progress) {
  while (progress.input_pending()) progress.take_input();
}

}  // namespace

ScanEnd run_progress_loop(RecordCursor& cursor, ScanProgress& progress,
                          const std::function<void()>& work) {
  progress.open();
  progress.set_percent(0);
  take_all_input(progress);
  int percent = 0;
  const std::int64_t step = cursor.running_record_count() / kProgressSteps;
  std::int64_t threshold = step;
  std::int64_t counter = 0;
  ScanEnd end = ScanEnd::completed;
  bool ended = false;
  while (!ended) {
    work();
    ended = !cursor.scan_next();
    if (counter < threshold) {
      ++counter;
      continue;
    }
    ++counter;
    percent = std::min(percent + kPercentPerStep, 100);
    progress.set_percent(percent);
    threshold += step;
    if (progress.input_pending()) {
      take_all_input(progress);
      if (progress.confirm_abort()) {
        end = ScanEnd::aborted;
        ended = true;
      }
      // Whatever the answer, the pause and the flush drop the input that
      // answered the question; a scan nobody interrupts never waits.
      progress.pause_ms(kStepPauseMs);
      take_all_input(progress);
    }
  }
  progress.close();
  return end;
}

bool field_matches(const RecordCursor& cursor, int search_field, std::string_view search_text) {
  if (!searchable(search_field)) return false;
  return hard_prefix_match(cursor.field_text(search_field), search_text);
}

ScanEnd hard_scan(SearchState& state, RecordCursor& cursor, int search_field,
                  ScanProgress& progress, std::vector<std::int32_t>* every_match) {
  cursor.scan_first();
  state.last_kind = SearchKind::hard;
  // The field test of every row first, in row order; the walk in index
  // order then looks up the current record's.
  std::vector<std::uint8_t> matches(static_cast<std::size_t>(cursor.row_count()) + 1, 0);
  if (searchable(search_field)) {
    for (std::int32_t record = 1; record <= cursor.row_count(); ++record) {
      matches[static_cast<std::size_t>(record)] = hard_prefix_match(cursor.row_text(record), state.search_text) ? 1 : 0;
    }
  }
  return run_progress_loop(cursor, progress, [&] {
    state.search_field = search_field;
    const std::int32_t record = cursor.current_record_number();
    if (record < 1 || record > cursor.row_count() || matches[static_cast<std::size_t>(record)] == 0) return;
    if (state.results.kept_count() == 0) state.first_match = record;
    state.results.append_record(record);
    state.last_match = record;
    ++state.hard_match_count;
    if (every_match != nullptr) every_match->push_back(record);
  });
}

ScanEnd soft_scan(SearchState& state, RecordCursor& cursor, int search_field,
                  std::vector<SearchWord> words, ScanProgress& progress) {
  state.results.clear();
  cursor.scan_first();
  // The score of every row first, in row order on several threads; the walk
  // in index order then inserts the current record's.
  std::vector<std::int32_t> scores(static_cast<std::size_t>(cursor.row_count()) + 1, 0);
  if (searchable(search_field)) {
    in_parallel(scores.size() - 1, [&](std::size_t first, std::size_t end) {
      SoftScorer scorer(words);
      for (std::size_t row = first; row < end; ++row) {
        scores[row + 1] = scorer.score(cursor.row_text(static_cast<std::int32_t>(row + 1)));
      }
    });
  }
  const ScanEnd end = run_progress_loop(cursor, progress, [&] {
    const std::int32_t record = cursor.current_record_number();
    if (record >= 1 && record <= cursor.row_count()) {
      insert_soft_hit(scores[static_cast<std::size_t>(record)], record, state.results);
    }
  });
  state.results.set_kept_count(state.results.count_soft_hits());
  return end;
}


}  // namespace tessary::search
