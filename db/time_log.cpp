// The time log: one row per check-in in the drawing database's ".TIM" table,
// created with its six fields when it is missing. Its failures are warnings:
// the check-in has already stored the record, only the log row is lost.
#include "db/check_in.h"

#include <filesystem>
#include "db/layouts/table_layouts.h"
#include "db/time_log_texts.h"
#include "shell/message_texts.h"

namespace tessary::db {

namespace {
using dbase::Status;

void warn(RecordStore& store, std::string_view text) {
  store.messages().show_message(shell::message_lookup(shell::MessageText::warning_title), text);
}
}  // namespace

void CheckIn::append_time_log(const CheckoutEntry& entry, std::int64_t end_time,
                              const ElapsedTime& elapsed) {
  dbase::TableLibrary* library = store_.library();
  if (library == nullptr) return;
  const std::string dos_name = store_.database_file_name(db::time_log_extension);
  const platform::ResolvedPath existing = store_.paths().resolve_existing(dos_name);

  std::error_code ignored;
  dbase::OpenedTable log;
  if (existing.ok() && std::filesystem::is_regular_file(existing.host, ignored)) {
    log = library->open_table(existing.host);
    // A log that is there but cannot be opened keeps its rows: making it
    // again would throw every earlier check-in away. Only this row is lost.
    if (log.status != Status::ok) {
      library->reset_status();
      warn(store_, "Could not open log file.");
      return;
    }
  } else {
    library->reset_status();
    const platform::ResolvedPath created_path = store_.paths().resolve_for_create(dos_name);
    dbase::OpenedTable created;
    if (created_path.ok()) created = library->create_table(created_path.host, db::time_log_layout());
    if (!created_path.ok() || created.status != Status::ok) {
      // The status word is set back here too, so that a log that cannot be
      // made does not fail every later operation of the store.
      library->reset_status();
      warn(store_, "Could not create log file.");
      return;
    }
    created.table->close();
    log = library->open_table(created_path.host);
    if (log.status != Status::ok) {
      library->reset_status();
      warn(store_, "Could not open log file.");
      return;
    }
  }

  const DrawingRecord& record = store_.current_record();
  dbase::Table& table = *log.table;
  table.clear_write_buffer();
  table.put_field(db::time_log_field::project, entry.project);
  table.put_field(db::time_log_field::drawing, entry.drawing_name);
  table.put_field(db::time_log_field::start, format_log_time(*entry.checkout_time));
  table.put_field(db::time_log_field::end, format_log_time(end_time));
  table.put_field(db::time_log_field::diff, format_log_diff(elapsed));
  table.put_field(db::time_log_field::notes, record.notes);
  table.write_row(0, dbase::WriteMode::append);
  table.close();
  library->reset_status();
}

}  // namespace tessary::db
