#include "db/check_in.h"

#include <cstdio>

#include "db/checkout_file.h"
#include "db/layouts/table_layouts.h"
#include "shell/message_texts.h"

namespace tessary::db {

namespace {
constexpr std::size_t kNoteLineWidth = 50;
constexpr std::size_t kNotePromptLength = 31;

std::string name_without_blanks(const std::string& name) { return name.substr(0, name.find(' ')); }
}  // namespace

CheckIn::CheckIn(RecordStore& store, shell::AlertBox& alert, CheckInNoteDialog& note_dialog,
                 const platform::Clock& clock, RecordDisplay* display)
    : store_(store), alert_(alert), note_dialog_(note_dialog), clock_(clock), display_(display) {}

std::string CheckIn::checkout_file_name() const {
  return store_.database_file_name(db::check_out_extension);
}

std::int64_t CheckIn::check_out(std::string_view project, std::string_view drawing_name,
                                std::int32_t record_number) {
  CheckoutEntry entry;
  entry.project = std::string(project.substr(0, kProjectNameWidth));
  entry.drawing_name = std::string(drawing_name.substr(0, kDrawingNameWidth));
  entry.record_number = record_number;
  entry.checkout_time = clock_.seconds_since_1970();
  const CheckoutFile file(store_.paths(), checkout_file_name());
  if (!file.write(entry)) return -1;
  return *entry.checkout_time;
}

std::int32_t CheckIn::last_check_out(std::string& drawing_name, std::string& project) {
  const CheckoutFile file(store_.paths(), checkout_file_name());
  const std::optional<CheckoutEntry> entry = file.read();
  if (!entry) return -1;
  drawing_name = entry->drawing_name;
  project = entry->project;
  return entry->record_number;
}

std::optional<std::string> CheckIn::run_note_dialog() {
  const DrawingRecord& record = store_.current_record();
  const std::string prompt =
      ("Enter note for drawing\n" + record.drawing_name).substr(0, kNotePromptLength);
  std::string first_line = record.notes.substr(0, std::min(record.notes.size(), kNoteLineWidth));
  std::string second_line =
      record.notes.size() > kNoteLineWidth ? record.notes.substr(kNoteLineWidth, kNoteLineWidth) : "";
  if (note_dialog_.run(prompt, first_line, second_line) != NoteDialogResult::ok) return std::nullopt;
  if (display_ != nullptr) display_->mark_out_of_date();
  return pad_to_width(pad_to_width(first_line, kNoteLineWidth) + second_line, kNotesWidth);
}

std::int32_t CheckIn::check_in(bool ask) {
  const CheckoutFile file(store_.paths(), checkout_file_name());
  std::optional<CheckoutEntry> entry = file.read();
  if (!entry) return -1;
  const std::int32_t record_number = entry->record_number;
  if (!entry->pending()) return record_number;

  // A row the table does not hold (the database was made again since) is
  // treated like a deleted one instead of stopping the program.
  dbase::Table* table = store_.drawing_table();
  if (table == nullptr) return -1;
  const dbase::CountResult rows = table->record_count();
  if (rows.status != dbase::Status::ok || record_number < 1 || record_number > rows.count) return -1;
  if (store_.read_record(record_number) == -1) return -1;
  // The row must still be the drawing that was handed over; a row that now
  // holds another drawing (the table was rebuilt since) must not receive its
  // time. It is treated like a deleted row: the entry stays.
  const DrawingRecord& record = store_.current_record();
  if (pad_to_width(record.project, kProjectNameWidth) != pad_to_width(entry->project, kProjectNameWidth) ||
      pad_to_width(record.drawing_name, kDrawingNameWidth) !=
          pad_to_width(entry->drawing_name, kDrawingNameWidth)) {
    return -1;
  }

  if (store_.read_only()) {
    // The check-out stays pending until a station that can write checks it in.
    char text[200];
    std::snprintf(text, sizeof text, shell::shared_database_text::kReadOnlyCheckIn,
                  name_without_blanks(entry->drawing_name).c_str());
    store_.messages().show_message(shell::message_lookup(shell::MessageText::warning_title), text);
    return record_number;
  }

  if (ask) {
    char first_line[96];
    std::snprintf(first_line, sizeof first_line, "Drawing %s in project %s has been checked out.",
                  entry->drawing_name.c_str(), entry->project.c_str());
    if (alert_.ask(first_line, "Do you wish to check it in ?") == shell::AlertAnswer::no) {
      return record_number;
    }
  }

  const std::int64_t now = clock_.seconds_since_1970();
  const std::int64_t elapsed_seconds = now - *entry->checkout_time;
  if (elapsed_seconds <= 0) return record_number;  // clock set back: stays pending

  const ElapsedTime elapsed = split_elapsed(elapsed_seconds);
  const std::optional<std::string> notes = run_note_dialog();

  // The check-out is marked done before the record is stored: should the
  // store or the log fail later, a later check-in can never add the same
  // period twice. When the mark cannot be written, nothing is stored and
  // the check-out stays pending for the next start.
  CheckoutEntry done = *entry;
  done.checkout_time.reset();
  if (!file.write(done)) {
    store_.messages().show_message(shell::message_lookup(shell::MessageText::warning_title),
                                   "Could not update check-out file.\nDrawing not checked in.");
    store_.read_record(record_number);
    return record_number;
  }

  bool hours_held = false;
  if (store_.store_check_in(elapsed, notes ? &*notes : nullptr, hours_held) != StoreOutcome::stored) {
    // Another station deleted the drawing: nothing was stored, and the
    // check-out stays as it was, like one whose record is gone.
    file.write(*entry);
    return -1;
  }
  if (hours_held) {
    char text[200];
    std::snprintf(text, sizeof text, shell::shared_database_text::kHoursHeld,
                  name_without_blanks(entry->drawing_name).c_str());
    store_.messages().show_message(shell::message_lookup(shell::MessageText::warning_title), text);
  }
  append_time_log(*entry, now, elapsed);
  return record_number;
}

}  // namespace tessary::db
