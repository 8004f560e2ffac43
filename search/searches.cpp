#include "search/searches.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "db/field_labels.h"
#include "search/entry_texts.h"
#include "search/scan_driver.h"
#include "search/search_fields.h"
#include "search/search_words.h"
#include "search/table_cursor.h"
#include "shell/message_texts.h"

namespace tessary::search {
namespace {

constexpr int kFieldListRows = 7;
constexpr int kFieldItemWidth = 18;
constexpr int kFieldEntryWidth = 17;
constexpr int kResultRows = 10;
constexpr int kResultItemWidth = 53;
constexpr int kPagingButtonWidth = 6;
constexpr int kPagingThreshold = 100;

// Results of tk_list_run: rows + 2 for the first button, and so on.
// The buttons of the field list and the results list, by index.
constexpr int kOkayButton = 0;
constexpr int kCancelButton = 1;
constexpr int kFirstPageButton = 2;  // Top, Page Up, Page Down, Bottom
constexpr int kLastPageButton = 5;

constexpr char kNotImplemented[] = "Not implemented yet!";
constexpr char kAbortQuestion[] = "Do you want to abort the search ?";
constexpr char kPromptFormat[] = "Enter %s to search for :";

std::string_view title(shell::MessageText which) { return shell::message_lookup(which); }

std::string label_of(const db::FieldLabels& labels, int search_field) {
  if (search_field < 0 || search_field >= kSearchFieldCount) return "";
  return labels.label(static_cast<std::size_t>(search_field));
}

}  // namespace

class Searches::BoxProgress final : public ScanProgress {
 public:
  BoxProgress(tk::Toolkit& toolkit, tk::ProgressBox& box, shell::AlertBox& alert)
      : toolkit_(toolkit), box_(box), alert_(alert) {}
  void open() override { toolkit_.tk_box_open(box_, tk::kCentred, tk::kCentred); }
  void set_percent(int percent) override { toolkit_.tk_progress_set(box_, percent); }
  bool input_pending() override { return toolkit_.tk_input_pending(); }
  void take_input() override { toolkit_.tk_take_input(); }
  bool confirm_abort() override { return alert_.ask(kAbortQuestion, "") == shell::AlertAnswer::yes; }
  void pause_ms(int duration_ms) override { toolkit_.tk_wait_ms(duration_ms); }
  void close() override { toolkit_.tk_box_close(box_); }

 private:
  tk::Toolkit& toolkit_;
  tk::ProgressBox& box_;
  shell::AlertBox& alert_;
};

class Searches::NoticeWorking final : public WorkingNotice {
 public:
  explicit NoticeWorking(tk::Toolkit& toolkit) : toolkit_(toolkit) {}
  void show() override { toolkit_.tk_notice_open(tk::kCentred, tk::kCentred, "Working"); }
  void hide() override { toolkit_.tk_notice_close(); }

 private:
  tk::Toolkit& toolkit_;
};

Searches::Searches(tk::Toolkit& toolkit, db::RecordStore& store, shell::AlertBox& alert)
    : toolkit_(toolkit),
      store_(store),
      alert_(alert),
      progress_box_("Searching database...", "% Complete:0:100",
                    {"Press a key or click the mouse to abort."}) {}

void Searches::message(std::string_view box_title, std::string_view text) {
  toolkit_.tk_message(tk::kCentred, tk::kCentred, box_title, text);
}

template <typename Work>
void Searches::reading_the_table(int search_field, Work&& work) {
  try {
    TableCursor cursor(store_.reading(), search_field);
    work(cursor);
  } catch (const TableScanError& failure) {
    store_.stop(failure.status(), failure.context());
  }
}

std::optional<int> Searches::choose_field(std::string_view list_title) {
  const db::FieldLabels labels = db::FieldLabels::from_settings(store_.settings());
  std::vector<std::string> items;
  for (int field = 0; field < kSearchFieldCount; ++field) items.push_back(label_of(labels, field));
  std::unique_ptr<tk::ListBox> list =
      toolkit_.tk_list_create(std::string(list_title), kFieldListRows, {}, kFieldItemWidth,
                              tk::kDefaultButtonWidth, kFieldEntryWidth, tk::Editing::shown_only);
  if (!list) return std::nullopt;
  toolkit_.tk_box_open(*list, tk::kCentred, tk::kCentred);
  int first_visible = 0;
  int highlighted = 0;
  const tk::ListEnd end = toolkit_.tk_list_run(*list, items, kSearchFieldCount, first_visible, highlighted);
  toolkit_.tk_free(list);
  if (end.button == kCancelButton) return std::nullopt;
  return highlighted;
}

std::optional<int> Searches::ask_field_and_text(std::string_view list_title) {
  const std::optional<int> field = choose_field(list_title);
  if (!field) return std::nullopt;
  if (*field == kTotalTimeField) {
    message(title(shell::MessageText::message_title), kNotImplemented);
    return std::nullopt;
  }
  const db::FieldLabels labels = db::FieldLabels::from_settings(store_.settings());
  char prompt[96];
  std::snprintf(prompt, sizeof prompt, kPromptFormat, label_of(labels, *field).c_str());
  // The prompt's own answer does not matter: Escape searches too.
  toolkit_.tk_prompt(tk::kCentred, tk::kCentred, prompt, state_.search_text,
                     static_cast<int>(kSearchTextLength));
  if (state_.search_text.size() > kSearchTextLength) state_.search_text.resize(kSearchTextLength);
  if (state_.search_text.empty()) return std::nullopt;
  return field;
}

void Searches::hard_search() {
  const std::int32_t start = store_.current_record_number();
  state_.reset_for_hard_search();
  const std::optional<int> field = ask_field_and_text("Select field for hard search...");
  if (!field) return;

  BoxProgress progress(toolkit_, progress_box_, alert_);
  reading_the_table(*field, [&](TableCursor& cursor) { hard_scan(state_, cursor, *field, progress); });

  if (state_.results.kept_count() == 0) {
    message(title(shell::MessageText::message_title), "No records matched.");
    store_.read_record(start);
    state_.search_field = kUnsetField;
    return;
  }
  store_.read_record(results_list(ListMode::hard, start));
}

void Searches::soft_search() {
  const std::int32_t start = store_.current_record_number();
  state_.list_texts_valid = false;
  state_.last_kind = SearchKind::soft;
  state_.search_field = kUnsetField;
  const std::optional<int> field = ask_field_and_text("Select field for soft search...");
  if (!field) return;

  std::vector<SearchWord> words;
  try {
    words = build_search_words(state_.search_text, Strictness::normal);
  } catch (const std::bad_alloc&) {
    state_.results.clear();
    message("Warning.", "Not enough memory to\ninitialize Soft Search.");
    return;
  }
  BoxProgress progress(toolkit_, progress_box_, alert_);
  reading_the_table(*field, [&](TableCursor& cursor) { soft_scan(state_, cursor, *field, std::move(words), progress); });

  if (state_.results.entry(0).record_number == 0) {
    state_.results.set_kept_count(0);
    message(title(shell::MessageText::message_title), "No soft search matches found.");
    store_.read_record(start);
    return;
  }
  state_.search_field = *field;
  store_.read_record(results_list(ListMode::soft, start));
}

std::int32_t Searches::results_list(ListMode mode, std::int32_t fallback) {
  if (state_.last_kind == SearchKind::none) {
    message(title(shell::MessageText::message_title), "No search has been performed yet.");
    return store_.current_record_number();
  }
  if (state_.results.kept_count() == 0) {
    message(title(shell::MessageText::message_title), "No records found on last search.");
    return store_.current_record_number();
  }
  std::int32_t chosen = fallback;
  reading_the_table(state_.search_field, [&](TableCursor& cursor) { chosen = run_results_list(mode, fallback, cursor); });
  return chosen;
}

std::int32_t Searches::run_results_list(ListMode mode, std::int32_t fallback, RecordCursor& cursor) {
  int first_visible = state_.remembered_row;
  int highlighted = state_.remembered_row;
  if (!state_.list_texts_valid) {
    state_.list_texts_valid = true;
    build_entry_texts(state_, cursor);
    first_visible = highlighted = 0;
  }

  const bool paging = mode == ListMode::hard && state_.hard_match_count >= kPagingThreshold;
  std::vector<tk::BoxButton> buttons;
  if (paging) {
    const char* texts[] = {"Okay", "Cancel", "Top", "Up", "Down", "Bottom"};
    const char hot_keys[] = "OCTUDB";
    for (int i = 0; i < 6; ++i) buttons.push_back(tk::BoxButton{texts[i], hot_keys[i]});
  }
  std::unique_ptr<tk::ListBox> list = toolkit_.tk_list_create(
      "Select record to view...", kResultRows, std::move(buttons), kResultItemWidth,
      paging ? kPagingButtonWidth : tk::kDefaultButtonWidth, 0);
  if (!list) {
    message(title(shell::MessageText::error_title), "Cannot create form for list box.");
    return fallback;
  }
  toolkit_.tk_box_open(*list, tk::kCentred, tk::kCentred);
  NoticeWorking notice(toolkit_);
  bool okay = false;
  while (true) {
    const tk::ListEnd end = toolkit_.tk_list_run(*list, state_.entry_texts, state_.results.kept_count(),
                                                 first_visible, highlighted);
    if (end.button == kOkayButton) {
      state_.remembered_row = highlighted;
      okay = true;
      break;
    }
    if (end.button == kCancelButton) break;
    if (paging && end.button >= kFirstPageButton && end.button <= kLastPageButton) {
      page_results(state_, cursor, static_cast<PageButton>(end.button - kFirstPageButton), notice, first_visible,
                   highlighted);
    }
  }
  toolkit_.tk_free(list);
  if (!okay) return fallback;
  return state_.results.entry(std::clamp(highlighted, 0, ResultTable::kCapacity - 1)).record_number;
}

void Searches::search_summary() {
  const db::FieldLabels labels = db::FieldLabels::from_settings(store_.settings());
  message("Results of last search", search_summary_text(state_, label_of(labels, state_.search_field)));
}

}  // namespace tessary::search
