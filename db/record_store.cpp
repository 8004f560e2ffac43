#include "db/record_store.h"

#include <cstdio>
#include <cstdlib>

#include "db/layouts/table_layouts.h"
#include "platform/dos_path.h"
#include "shell/message_texts.h"

namespace tessary::db {

namespace {
using dbase::Status;

constexpr int kOpenFileLimit = 15;
constexpr char kEmptyDatabaseText[] =
    "There seem to be no drawing records in this database.\nUse DA-RUVE to create records.";
constexpr char kEmptyDatabaseAbort[] = "Empty database.  Use DA-RUVE to create records.";

// The index boundary is a normal result of a step or of first entry.
bool positioned(Status status) { return status == Status::ok || status == Status::boundary; }

std::string_view title(shell::MessageText which) { return shell::message_lookup(which); }
}  // namespace

RecordStore::RecordStore(const shell::Settings& settings, const platform::DosPaths& paths,
                         ProjectState& projects, StoreMessages& messages, shell::ProgramAbort& abort)
    : settings_(settings), paths_(paths), projects_(projects), messages_(messages), abort_(abort) {}

RecordStore::~RecordStore() { close(); }

std::string RecordStore::database_file_name(std::string_view extension) const {
  return settings_.drawing_database + std::string(extension);
}

std::filesystem::path RecordStore::existing_file(std::string_view extension) const {
  // A name that cannot be mapped opens as an empty path, which the library
  // reports as a failed open.
  const platform::ResolvedPath resolved = paths_.resolve_existing(database_file_name(extension));
  return resolved.ok() ? resolved.host : std::filesystem::path{};
}

void RecordStore::stop(Status status, DatabaseContext context) {
  stop(dbase::to_int(status), context);
}

void RecordStore::stop(int status, DatabaseContext context) {
  abort_.abort_program(0, database_error_text(status, context));
  std::abort();  // the program abort never returns
}

void RecordStore::fail_with_box(const char* format, Status status, std::string_view abort_text) {
  char text[96];
  std::snprintf(text, sizeof text, format, dbase::to_int(status));
  messages_.show_message(title(shell::MessageText::error_title), text);
  abort_.abort_program(0, abort_text);
  std::abort();  // the program abort never returns
}

void RecordStore::open_tables() {
  library_ = std::make_unique<dbase::TableLibrary>(kOpenFileLimit);

  dbase::OpenedTable table = library_->open_table(existing_file(db::drawing_table_extension));
  if (table.status != Status::ok) stop(table.status, DatabaseContext::drawing_database_open);
  drawing_table_ = std::move(table.table);

  const dbase::CountResult count = drawing_table_->record_count();
  if (count.status != Status::ok) stop(count.status, DatabaseContext::size_of_database);
  record_count_ = count.count;

  dbase::OpenedIndex index = library_->open_index(existing_file(db::drawing_index_extension));
  if (index.status != Status::ok) stop(index.status, DatabaseContext::index_file_open);
  drawing_index_ = std::move(index.index);

  dbase::OpenedTable projects = library_->open_table(existing_file(db::project_table_extension));
  if (projects.status != Status::ok) stop(projects.status, DatabaseContext::project_database_open);
  project_table_ = std::move(projects.table);

  const Status first = drawing_index_->first_entry();
  if (record_count_ == 0 || !positioned(first)) {
    messages_.show_message(title(shell::MessageText::error_title), kEmptyDatabaseText);
    abort_.abort_program(0, kEmptyDatabaseAbort);
  }
  missing_project_.clear();
  open_ = true;
}

int RecordStore::open_and_position() {
  if (!open_) open_tables();

  std::int32_t start = start_source_ != nullptr ? start_source_->start_record() : -1;
  // A check-out file naming a row this table does not hold (a database made
  // again since) starts at the first record instead of stopping the program
  // at every start.
  const dbase::CountResult rows = drawing_table_->record_count();
  if (rows.status == Status::ok && start > rows.count) start = -1;

  if (start <= 0) {
    const Status first = drawing_index_->first_entry();
    if (!positioned(first)) stop(first, DatabaseContext::first_index_location);
    start = drawing_index_->record_number();
  }
  if (read_record(start) == -1) read_first_in_index_order(DatabaseContext::first_index_location);
  return 0;
}

void RecordStore::read_first_in_index_order(DatabaseContext context) {
  const Status first = drawing_index_->first_entry();
  if (!positioned(first)) stop(first, context);
  read_record(drawing_index_->record_number());
}

void RecordStore::close() {
  if (project_table_) project_table_->close();
  if (library_) library_->close_all();
  project_table_.reset();
  drawing_index_.reset();
  drawing_table_.reset();
  library_.reset();
  open_ = false;
}

int RecordStore::read_record(std::int32_t record_number) {
  const Status read = drawing_table_->read_row(record_number);
  if (read == Status::deleted) return -1;
  if (read != Status::ok) stop(read, DatabaseContext::record_read);

  // The row is read into the spare record, whose texts keep their storage
  // from earlier reads, and then swapped in.
  DrawingRecord& record = spare_record_;
  auto text = [&](int field, std::string& into, DatabaseContext context) {
    const Status status = drawing_table_->get_field(field, into);
    if (status != Status::ok) stop(status, context);
  };
  auto number = [&](int field, std::int16_t& into) {
    double value = 0;
    const Status status = drawing_table_->get_field(field, value);
    if (status != Status::ok) stop(status, DatabaseContext::record_read);
    into = to_time_value(value);
  };
  text(db::drawing_field::drawing_name, record.drawing_name, DatabaseContext::drawing_name);
  text(db::drawing_field::project, record.project, DatabaseContext::project_name);
  text(db::drawing_field::lookup_name, record.lookup_name, DatabaseContext::lookup_name);
  number(db::drawing_field::hours, record.hours);
  number(db::drawing_field::minutes, record.minutes);
  number(db::drawing_field::seconds, record.seconds);
  text(db::drawing_field::description, record.description, DatabaseContext::record_read);
  for (std::size_t field = 0; field < kGeneralFieldCount; ++field) {
    text(db::drawing_field::general_1 + static_cast<int>(field), record.general_fields[field],
         DatabaseContext::record_read);
  }
  text(db::drawing_field::notes, record.notes, DatabaseContext::record_read);
  text(db::drawing_field::path, record.path, DatabaseContext::record_read);
  std::swap(current_, record);

  look_up_project(current_.project);

  current_.record_number = record_number;
  key_text_ = record_key(current_);
  // A step has already put the index position on this record's entry; the
  // exact find is needed only when the record was reached some other way.
  const bool positioned_here = drawing_index_->record_number() == record_number &&
                               drawing_index_->key() == key_text_;
  if (!positioned_here) {
    const Status found = drawing_index_->find_key(key_text_, record_number, dbase::FindMode::exact);
    if (found != Status::ok) stop(found, DatabaseContext::index_reset);
  }
  current_record_number_ = record_number;
  return 0;
}

int RecordStore::step(bool forward, DatabaseContext context, bool report_boundary) {
  const Status moved = forward ? drawing_index_->next_entry() : drawing_index_->previous_entry();
  if (!positioned(moved)) stop(moved, context);
  read_record(drawing_index_->record_number());
  return report_boundary && moved == Status::boundary ? -1 : 0;
}

int RecordStore::next_record() {
  return step(true, DatabaseContext::next_record_location, false);
}

int RecordStore::previous_record() {
  return step(false, DatabaseContext::previous_record_location, false);
}

int RecordStore::scan_first() {
  read_first_in_index_order(DatabaseContext::scan_first_location);
  return 0;
}

int RecordStore::scan_next() { return step(true, DatabaseContext::scan_next_location, true); }

int RecordStore::scan_previous() {
  return step(false, DatabaseContext::scan_previous_location, true);
}

void RecordStore::go_to_project(std::string_view name) {
  const std::string prefix = pad_to_width(name, kProjectNameWidth);
  const Status found = drawing_index_->find_key(prefix, 0, dbase::FindMode::prefix);
  if (found != Status::ok && found != Status::not_found && found != Status::boundary) {
    stop(found, DatabaseContext::go_to_project_index_set);
  }
  read_record(drawing_index_->record_number());
  const std::string project = pad_to_width(current_.project, kProjectNameWidth);
  if (!platform::equal_ignoring_ascii_case(project, prefix)) next_record();
}

void RecordStore::store_text(int field, const std::string& text, DatabaseContext context) {
  const Status status = drawing_table_->put_field(field, text);
  if (status != Status::ok) stop(status, context);
}

void RecordStore::store_fields() {
  drawing_table_->clear_write_buffer();
  store_text(db::drawing_field::drawing_name, current_.drawing_name, DatabaseContext::drawing_name);
  store_text(db::drawing_field::project, current_.project, DatabaseContext::project_name);
  store_text(db::drawing_field::lookup_name, current_.lookup_name, DatabaseContext::lookup_name);
  // The remaining fields may be cut to their width without complaint; a
  // failure of the library sticks in its status word and makes the row's
  // write fail, which is reported there.
  drawing_table_->put_field(db::drawing_field::hours, static_cast<double>(current_.hours));
  drawing_table_->put_field(db::drawing_field::minutes, static_cast<double>(current_.minutes));
  drawing_table_->put_field(db::drawing_field::seconds, static_cast<double>(current_.seconds));
  drawing_table_->put_field(db::drawing_field::description, current_.description);
  for (std::size_t field = 0; field < kGeneralFieldCount; ++field) {
    drawing_table_->put_field(db::drawing_field::general_1 + static_cast<int>(field),
                              current_.general_fields[field]);
  }
  drawing_table_->put_field(db::drawing_field::notes, current_.notes);
  drawing_table_->put_field(db::drawing_field::path, current_.path);
}

int RecordStore::update_current_record() {
  store_fields();
  const dbase::WriteResult written =
      drawing_table_->write_row(current_record_number_, dbase::WriteMode::overwrite);
  if (written.status != Status::ok) {
    fail_with_box("Record update failed\nStatus = %d", written.status, "HMMM");
  }
  return 0;
}

int RecordStore::insert_current_record() {
  store_fields();
  const dbase::WriteResult written = drawing_table_->write_row(0, dbase::WriteMode::append);
  if (written.status != Status::ok) {
    fail_with_box("Record insert failed\nStatus = %d", written.status, "HMMM");
  }
  const std::int32_t record_number = written.record_number;
  key_text_ = record_key(current_);
  const Status added = drawing_index_->add_key(key_text_, record_number);
  if (added != Status::ok) stop(added, DatabaseContext::insert_index_reset);
  const Status found = drawing_index_->find_key(key_text_, record_number, dbase::FindMode::exact);
  if (found != Status::ok) stop(found, DatabaseContext::insert_index_reset);
  current_record_number_ = record_number;
  current_.record_number = record_number;
  ++record_count_;
  return 0;
}

int RecordStore::delete_current_record() {
  const Status marked = drawing_table_->mark_deleted(current_record_number_);
  const std::string key = record_key(current_);
  if (marked == Status::invalid_position) {
    messages_.show_message(title(shell::MessageText::warning_title),
                           "Invalid database position.\nDelete may have failed.");
  } else if (marked != Status::ok) {
    fail_with_box("Record delete failed\nStatus = %d", marked, "Database failure");
  } else {
    const Status removed = drawing_index_->remove_key(key, current_record_number_);
    if (removed != Status::ok) stop(removed, DatabaseContext::key_deletion);
  }

  key_text_ = key;
  const Status found = drawing_index_->find_key(key, 0, dbase::FindMode::prefix);
  if (found == Status::ok || found == Status::not_found) {
    next_record();
  } else {
    open_and_position();
  }
  --record_count_;
  return 0;
}

std::string RecordStore::information_text() const {
  char text[256];
  std::snprintf(text, sizeof text, "File : %s\n Contains %ld records.\nNext/Prev Key %s %d",
                settings_.drawing_database.c_str(), static_cast<long>(record_count_),
                key_text_.c_str(), static_cast<int>(current_record_number_));
  return text;
}

void RecordStore::information() {
  messages_.show_message(title(shell::MessageText::information_title), information_text());
}

}  // namespace tessary::db
