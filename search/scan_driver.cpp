#include "search/scan_driver.h"

#include <algorithm>

#include "search/hard_match.h"
#include "search/parallel_ranges.h"
#include "search/search_fields.h"
#include "search/soft_score.h"
#include "search/table_cursor.h"

namespace tessary::search {
namespace {

void take_all_input(ScanProgress& progress) {
  while (progress.input_pending()) progress.take_input();
}

}  // namespace

std::vector<std::int32_t> score_entries(const TableCursor& cursor, const std::vector<SearchWord>& words) {
  std::vector<std::int32_t> scores(cursor.entry_count(), 0);
  in_parallel(scores.size(), [&](std::size_t first, std::size_t end) {
    SoftScorer scorer(words);
    for (std::size_t entry = first; entry < end; ++entry) {
      scores[entry] = scorer.score(cursor.preloaded_text(entry));
    }
  });
  return scores;
}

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
    }
    // Input left from the question goes before the pause, so that a key
    // pressed during the pause still asks at the next step.
    take_all_input(progress);
    progress.pause_ms(kStepPauseMs);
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
  const std::string search_text = state.search_text;
  return run_progress_loop(cursor, progress, [&] {
    state.search_field = search_field;
    if (!field_matches(cursor, search_field, search_text)) return;
    const std::int32_t record = cursor.current_record_number();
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
  // A read-ahead cursor holds every entry's text already: they are scored on
  // several threads first, and the scan inserts the scores in index order.
  auto* read_ahead = dynamic_cast<TableCursor*>(&cursor);
  const std::vector<std::int32_t> scores = read_ahead != nullptr && read_ahead->preloaded_field() == search_field
                                               ? score_entries(*read_ahead, words)
                                               : std::vector<std::int32_t>{};
  SoftScorer scorer(std::move(words));
  cursor.scan_first();
  const ScanEnd end = run_progress_loop(cursor, progress, [&] {
    const std::size_t entry = read_ahead != nullptr ? read_ahead->current_entry() : scores.size();
    if (entry < scores.size()) {
      insert_soft_hit(scores[entry], cursor.current_record_number(), state.results);
    } else {
      scorer.score_record(cursor.field_text(search_field), cursor.current_record_number(), state.results);
    }
  });
  state.results.set_kept_count(state.results.count_soft_hits());
  return end;
}


}  // namespace tessary::search
