#include "db/record_edit_dialog.h"

#include <cctype>
#include <string>

#include "db/field_labels.h"
#include "platform/dos_path.h"
#include "shell/message_texts.h"

namespace tessary::db {

namespace {
using dbase::Status;

constexpr char kNamePrompt[] = "Please supply the drawing name ";
constexpr int kNamePromptLength = static_cast<int>(kDrawingNameWidth);

std::string_view title(shell::MessageText which) { return shell::message_lookup(which); }

bool is_blank_name(const std::string& name) {
  return name.empty() || name.substr(0, kDrawingNameWidth).find_first_not_of(' ') == std::string::npos;
}

bool selects_all_projects(const std::string& selected) {
  return platform::equal_ignoring_ascii_case(selected.substr(0, 5), "-ALL-");
}
}  // namespace

void RecordEditDialog::return_to_record_window() {
  if (return_to_record_window_) return_to_record_window_();
}

bool RecordEditDialog::choose_project() {
  for (;;) {
    if (projects_.select_project() == kSelectCancelled) return false;
    if (!selects_all_projects(store_.projects().selected)) return true;
    store_.messages().show_message(title(shell::MessageText::message_title),
                                   "You must select a\nspecific project.");
  }
}

void RecordEditDialog::edit_record(RecordFormMode mode) {
  if (store_.refuse_change()) return;
  // The form is filled from the row as it stands now; a record another
  // station deleted is not offered for editing.
  if (mode == RecordFormMode::modify && !store_.reload_current_record()) return;
  const FieldLabels labels = FieldLabels::from_settings(store_.settings());
  std::unique_ptr<tk::Form> form = make_record_form(mode, labels);

  DrawingRecord working;
  if (mode == RecordFormMode::modify) {
    copy_record(working, store_.current_record());
  } else {
    if (!choose_project()) return;
    working.project = store_.projects().selected.substr(0, kProjectNameWidth);
  }
  fill_record_form(*form, working);

  toolkit_.tk_window_select(tk::kMainWindow);
  toolkit_.tk_box_open(*form, kRecordFormX, kRecordFormY);
  int ended_by = -1;
  for (;;) {
    ended_by = toolkit_.tk_run_form(*form);
    if (ended_by < 0) continue;
    if (ended_by != static_cast<int>(RecordFormItem::fill)) break;
    fill(*form, working);
  }
  read_record_form(*form, working.path, working);
  toolkit_.tk_free(form);

  if (ended_by == static_cast<int>(RecordFormItem::ok)) store(mode, working);
  return_to_record_window();
}

void RecordEditDialog::fill(tk::Form& form, DrawingRecord& working) {
  const std::string drawing_name = form.text(static_cast<int>(RecordFormItem::drawing_name));
  const std::string project = working.project;
  copy_record(working, store_.current_record());
  working.drawing_name = drawing_name;
  working.project = project;
  working.hours = 0;
  working.minutes = 0;
  working.seconds = 0;
  fill_record_form(form, working);
  form.redraw();
}

void RecordEditDialog::store(RecordFormMode mode, DrawingRecord& working) {
  if (is_blank_name(working.drawing_name)) {
    // Escape at the prompt abandons the record, as everywhere else.
    const int answer = toolkit_.tk_prompt(tk::kCentred, tk::kCentred, kNamePrompt,
                                          working.drawing_name, kNamePromptLength);
    if (answer != 1 || working.drawing_name.empty() || working.drawing_name.front() == ' ') {
      store_.messages().show_message(title(shell::MessageText::warning_title),
                                     "Invalid drawing name.\n Record not entered.");
      return;
    }
    working.drawing_name = pad_to_width(working.drawing_name, kDrawingNameWidth);
  }
  for (char& character : working.drawing_name) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }

  if (mode == RecordFormMode::modify) {
    copy_record(store_.current_record(), working);
    store_.update_current_record();
    return;
  }
  if (is_duplicate(working)) {
    store_.messages().show_message(title(shell::MessageText::warning_title),
                                   "Cannot add duplicate drawing.");
    return;
  }
  copy_record(store_.current_record(), working);
  store_.insert_current_record();
}

bool RecordEditDialog::is_duplicate(const DrawingRecord& working) {
  dbase::Index& index = *store_.drawing_index();
  const Status found = index.find_key(record_key(working), 0, dbase::FindMode::prefix);
  if (dbase::is_failure(found)) store_.stop(found, DatabaseContext::go_to_project_index_set);
  const bool duplicate = found == Status::ok;
  // The search moved the index position; put it back on the record on
  // display so that Next and Previous go on from there.
  store_.read_record(store_.current_record_number());
  return duplicate;
}

}  // namespace tessary::db
