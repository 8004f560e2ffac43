// The Search menu's dialogs: the hard search, the soft search, the results
// list and the search summary, over the drawing record store with the
// toolkit's boxes. Owns the run-long search state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "db/record_store.h"
#include "search/record_cursor.h"
#include "search/result_paging.h"
#include "search/scan_progress.h"
#include "search/search_state.h"
#include "search/search_summary.h"
#include "shell/alert_box.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::search {

// The kind of results list to show: soft, or hard (with the paging buttons
// for 100 matches or more).
enum class ListMode { hard, soft };

class Searches {
 public:
  // Every reference must outlive the object; `store` is open whenever a
  // search runs.
  Searches(tk::Toolkit& toolkit, db::RecordStore& store, shell::AlertBox& alert);
  Searches(const Searches&) = delete;
  Searches& operator=(const Searches&) = delete;

  // Search > Hard... and Soft...: the whole search; the chosen record (or the
  // start record) is current afterwards.
  void hard_search();
  void soft_search();
  // Search > List...: the record number picked, `fallback` after Cancel.
  std::int32_t results_list(ListMode mode, std::int32_t fallback);
  // Search > Info...: "Results of last search".
  void search_summary();

  SearchState& state() { return state_; }
  const SearchState& state() const { return state_; }

 private:
  class BoxProgress;
  class NoticeWorking;

  // The field list titled `title`; nullopt after Cancel.
  std::optional<int> choose_field(std::string_view title);
  // Field list, Total Time and prompt of both searches: the field to search,
  // nullopt when the search ends here.
  std::optional<int> ask_field_and_text(std::string_view list_title);
  void message(std::string_view title, std::string_view text);
  // Runs work(cursor) over a TableCursor on the store's reading for
  // `search_field`; a failure of the library there is the
  // database error stop. The store's current record is read afresh after
  // every search and list.
  template <typename Work>
  void reading_the_table(int search_field, Work&& work);
  std::int32_t run_results_list(ListMode mode, std::int32_t fallback, RecordCursor& cursor);

  tk::Toolkit& toolkit_;
  db::RecordStore& store_;
  shell::AlertBox& alert_;
  SearchState state_;
  tk::ProgressBox progress_box_;
};

}  // namespace tessary::search
