#include "db/record_store.h"

#include <cstdio>
#include <cstdlib>

#include "db/elapsed_time.h"
#include "db/layouts/table_layouts.h"
#include "db/locked_row.h"
#include "db/table_layout_check.h"
#include "platform/dos_path.h"
#include "shell/drawing_path.h"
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

// A walk over the index that steps past rows deleted meanwhile gives up after
// this many steps (the index's own step limit ends a damaged walk first).
constexpr int kLiveSearchLimit = 1 << 24;

std::string formatted(const char* format, std::string_view name) {
  char text[200];
  std::snprintf(text, sizeof text, format, std::string(name).c_str());
  return text;
}
}  // namespace

RecordStore::RecordStore(const shell::Settings& settings, const platform::DosPaths& paths,
                         ProjectState& projects, StoreMessages& messages, shell::ProgramAbort& abort)
    : settings_(settings), paths_(paths), projects_(projects), messages_(messages), abort_(abort) {}

RecordStore::~RecordStore() { close(); }

std::string RecordStore::database_file_name(std::string_view extension) const {
  return settings_.drawing_database + std::string(extension);
}

std::string RecordStore::drawing_file_name(std::string_view path_field, std::string_view drawing_name,
                                           std::string_view extension) const {
  return shell::build_drawing_path(path_field, drawing_name, extension, projects_.current.directory());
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

void RecordStore::open_tables(EmptyDatabase empty) {
  library_ = std::make_unique<dbase::TableLibrary>(kOpenFileLimit);

  const std::filesystem::path table_path = existing_file(db::drawing_table_extension);
  dbase::OpenedTable table = library_->open_table(table_path);
  if (table.status == Status::bad_field_definition) refuse_layout(table_path, field_definition_problem(table_path));
  if (table.status != Status::ok) stop(table.status, DatabaseContext::drawing_database_open);
  drawing_table_ = std::move(table.table);

  const dbase::CountResult count = drawing_table_->record_count();
  if (count.status != Status::ok) stop(count.status, DatabaseContext::size_of_database);
  record_count_ = count.count;

  const std::filesystem::path index_path = existing_file(db::drawing_index_extension);
  dbase::OpenedIndex index = library_->open_index(index_path);
  if (index.status == Status::rebuild_interrupted || index.status == Status::corrupt_index) {
    // Said with the way out before the stop: the index can be made again
    // from the table.
    char text[600];
    std::filesystem::path database = index_path;
    std::snprintf(text, sizeof text, shell::shared_database_text::kIndexRefused, index_path.filename().c_str(),
                  std::string(dbase::describe(index.status)).c_str(), database.replace_extension().c_str());
    messages_.show_message(title(shell::MessageText::error_title), text);
  }
  if (index.status != Status::ok) stop(index.status, DatabaseContext::index_file_open);
  drawing_index_ = std::move(index.index);

  const std::filesystem::path projects_path = existing_file(db::project_table_extension);
  dbase::OpenedTable projects = library_->open_table(projects_path);
  if (projects.status == Status::bad_field_definition) {
    refuse_layout(projects_path, field_definition_problem(projects_path));
  }
  if (projects.status != Status::ok) stop(projects.status, DatabaseContext::project_database_open);
  project_table_ = std::move(projects.table);

  check_layouts();

  const Status first = drawing_index_->first_entry();
  if (empty == EmptyDatabase::ends_program && (record_count_ == 0 || !positioned(first))) {
    messages_.show_message(title(shell::MessageText::error_title), kEmptyDatabaseText);
    abort_.abort_program(0, kEmptyDatabaseAbort);
  }
  missing_project_.clear();

  // A share this station may only read: said once, here; browsing and
  // searching go on, and every change is refused before its form opens.
  read_only_ = !(drawing_table_->writable() && drawing_index_->writable() &&
                 project_table_->writable());
  if (read_only_) {
    messages_.show_message(title(shell::MessageText::warning_title),
                           shell::shared_database_text::kReadOnlyNotice);
  }
  open_ = true;
}

void RecordStore::refuse_layout(const std::filesystem::path& file, const std::string& difference) {
  char text[400];
  std::snprintf(text, sizeof text, shell::shared_database_text::kLayoutRefused,
                file.filename().string().c_str(), difference.c_str());
  messages_.show_message(title(shell::MessageText::error_title), text);
  abort_.abort_program(0, shell::shared_database_text::kLayoutAbort);
  std::abort();  // the program abort never returns
}

void RecordStore::check_layouts() {
  const std::string drawings = layout_difference(drawing_table_->fields(), drawing_table_layout());
  if (!drawings.empty()) refuse_layout(drawing_table_->path(), drawings);
  const std::string index = drawing_index_difference(*drawing_index_, drawing_table_->fields());
  if (!index.empty()) refuse_layout(drawing_index_->path(), index);
  const std::string projects = layout_difference(project_table_->fields(), project_table_layout());
  if (!projects.empty()) refuse_layout(project_table_->path(), projects);
}

bool RecordStore::refuse_change() {
  if (!read_only_) return false;
  messages_.show_message(title(shell::MessageText::warning_title),
                         shell::shared_database_text::kReadOnlyRefusal);
  return true;
}

bool RecordStore::ask_overwrite(const std::string& first_line) {
  if (alert_ == nullptr) return false;
  return alert_->ask(first_line, shell::shared_database_text::kOverwriteQuestion) ==
         shell::AlertAnswer::yes;
}

void RecordStore::report_deleted_elsewhere() {
  messages_.show_message(title(shell::MessageText::warning_title),
                         shell::shared_database_text::kDrawingDeleted);
}

void RecordStore::open_for_append() {
  if (!open_) open_tables(EmptyDatabase::allowed);
}

int RecordStore::open_and_position() {
  const bool opening = !open_;
  if (opening) open_tables(EmptyDatabase::ends_program);

  std::int32_t start = start_source_ != nullptr ? start_source_->start_record() : -1;
  // A check-out file naming a row this table does not hold (a database made
  // again since) starts at the first record instead of stopping the program
  // at every start.
  const dbase::CountResult rows = drawing_table_->record_count();
  if (rows.status == Status::ok && start > rows.count) start = -1;

  if (start > 0 && read_record(start) == 0) return 0;
  read_first_in_index_order(DatabaseContext::first_index_location, opening);
  return 0;
}

void RecordStore::read_first_in_index_order(DatabaseContext context, bool opening) {
  const Status first = drawing_index_->first_entry();
  if (positioned(first) && read_live_at_position(context)) return;
  // Another station deleted every record since the index was looked at.
  if (opening) {
    messages_.show_message(title(shell::MessageText::error_title), kEmptyDatabaseText);
    abort_.abort_program(0, kEmptyDatabaseAbort);
  }
  stop(positioned(first) ? Status::index_empty : first, context);
}

bool RecordStore::read_live_at_position(DatabaseContext context) {
  // The entry may name a row another station deleted (or is deleting) since
  // the index was read: step on to the next live record, and turn back at
  // the end of the index.
  bool forward = true;
  int boundaries = 0;
  for (int guard = 0; guard < kLiveSearchLimit; ++guard) {
    const std::int32_t record_number = drawing_index_->record_number();
    if (record_number > 0 && load_record(record_number) == RowRead::loaded) return true;
    const Status moved = forward ? drawing_index_->next_entry() : drawing_index_->previous_entry();
    if (moved == Status::index_empty) return false;
    if (!positioned(moved)) stop(moved, context);
    if (moved != Status::boundary) continue;
    if (++boundaries == 1) forward = !forward;
    if (boundaries > 2) return false;
  }
  return false;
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
  return load_record(record_number) == RowRead::loaded ? 0 : -1;
}

void RecordStore::parse_row(DrawingRecord& record) {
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
}

RecordStore::RowRead RecordStore::load_record(std::int32_t record_number) {
  const Status read = drawing_table_->read_row(record_number);
  if (read == Status::deleted) return RowRead::deleted;
  if (read != Status::ok) stop(read, DatabaseContext::record_read);

  // The row is read into the spare record, whose texts keep their storage
  // from earlier reads, and swapped in once its index entry is found.
  parse_row(spare_record_);
  const std::string row(drawing_table_->read_row_bytes());
  std::string key = record_key(spare_record_);
  // A step has already put the index position on this record's entry; the
  // exact find is needed only when the record was reached some other way.
  const bool positioned_here = drawing_index_->record_number() == record_number &&
                               drawing_index_->key() == key;
  if (!positioned_here) {
    const Status found = drawing_index_->find_key(key, record_number, dbase::FindMode::exact);
    if (found != Status::ok) {
      if (dbase::is_failure(found)) stop(found, DatabaseContext::index_reset);
      // The entry went between the row read and the find: another station
      // deleted the record just now (it marks the row, then removes the
      // entry). The row, read again, says so; a live row without an entry
      // is damage.
      drawing_table_->record_count();
      if (drawing_table_->read_row(record_number) == Status::deleted) return RowRead::deleted;
      stop(found, DatabaseContext::index_reset);
    }
  }
  std::swap(current_, spare_record_);
  current_row_ = row;
  look_up_project(current_.project);
  current_.record_number = record_number;
  key_text_ = std::move(key);
  current_record_number_ = record_number;
  return RowRead::loaded;
}

bool RecordStore::reload_current_record() {
  // The header read drops rows cached from before another station's change.
  drawing_table_->record_count();
  const std::int32_t record_number = current_record_number_;
  if (read_record(record_number) == 0) return true;
  report_deleted_elsewhere();
  move_on_after_delete(record_key(current_));
  return false;
}

void RecordStore::show_row_again(std::int32_t record_number) {
  drawing_table_->record_count();
  if (read_record(record_number) == 0) return;
  report_deleted_elsewhere();
  move_on_after_delete(record_key(current_));
}

int RecordStore::step(bool forward, DatabaseContext context, bool report_boundary) {
  const Status moved = forward ? drawing_index_->next_entry() : drawing_index_->previous_entry();
  if (!positioned(moved)) stop(moved, context);
  // An entry whose row is marked deleted leaves the record before current,
  // as read record does (the searches count on it).
  read_record(drawing_index_->record_number());
  return report_boundary && moved == Status::boundary ? -1 : 0;
}

int RecordStore::next_record() {
  return step(true, DatabaseContext::next_record_location, false);
}

int RecordStore::previous_record() {
  return step(false, DatabaseContext::previous_record_location, false);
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
  if (refuse_change()) return static_cast<int>(StoreOutcome::refused);
  const std::int32_t record_number = current_record_number_;
  for (;;) {
    LockedRow row(*drawing_table_, record_number);
    if (row.failed()) fail_with_box("Record update failed\nStatus = %d", row.status(), "HMMM");
    if (row.deleted()) {
      row.release();
      report_deleted_elsewhere();
      move_on_after_delete(record_key(current_));
      return static_cast<int>(StoreOutcome::deleted_elsewhere);
    }
    if (row.bytes() != current_row_) {
      // Asked without the lock: the user may take a while to answer.
      std::string seen(row.bytes());
      row.release();
      if (!ask_overwrite(formatted(shell::shared_database_text::kDrawingChanged,
                                   current_.drawing_name.substr(0, current_.drawing_name.find(' '))))) {
        show_row_again(record_number);
        return static_cast<int>(StoreOutcome::kept_other);
      }
      current_row_ = std::move(seen);  // overwrite what was seen, if it still stands
      continue;
    }
    store_fields();
    const dbase::WriteResult written = drawing_table_->write_row(record_number, dbase::WriteMode::overwrite);
    if (written.status != Status::ok) {
      fail_with_box("Record update failed\nStatus = %d", written.status, "HMMM");
    }
    if (row.read_again() == Status::ok) current_row_.assign(row.bytes());
    return static_cast<int>(StoreOutcome::stored);
  }
}

StoreOutcome RecordStore::store_check_in(const ElapsedTime& elapsed, const std::string* notes,
                                         bool& hours_held) {
  hours_held = false;
  if (refuse_change()) return StoreOutcome::refused;
  const std::int32_t record_number = current_record_number_;
  LockedRow row(*drawing_table_, record_number);
  if (row.failed()) fail_with_box("Record update failed\nStatus = %d", row.status(), "HMMM");
  if (row.deleted()) {
    row.release();
    report_deleted_elsewhere();
    return StoreOutcome::deleted_elsewhere;
  }
  // The time goes onto the row as it stands now, so that another station's
  // edit made while the note dialog was open is kept.
  parse_row(current_);
  current_.record_number = record_number;
  hours_held = add_elapsed(current_, elapsed);
  if (notes != nullptr) current_.notes = *notes;
  store_fields();
  const dbase::WriteResult written = drawing_table_->write_row(record_number, dbase::WriteMode::overwrite);
  if (written.status != Status::ok) {
    fail_with_box("Record update failed\nStatus = %d", written.status, "HMMM");
  }
  if (row.read_again() == Status::ok) current_row_.assign(row.bytes());
  row.release();
  look_up_project(current_.project);
  return StoreOutcome::stored;
}

int RecordStore::insert_current_record() {
  if (refuse_change()) return static_cast<int>(StoreOutcome::refused);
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
  if (drawing_table_->read_row(record_number) == Status::ok) current_row_.assign(drawing_table_->read_row_bytes());
  ++record_count_;
  return 0;
}

int RecordStore::delete_current_record() {
  if (refuse_change()) return 0;
  const Status marked = drawing_table_->mark_deleted(current_record_number_);
  const std::string key = record_key(current_);
  if (marked == Status::invalid_position) {
    messages_.show_message(title(shell::MessageText::warning_title),
                           "Invalid database position.\nDelete may have failed.");
  } else if (marked != Status::ok) {
    fail_with_box("Record delete failed\nStatus = %d", marked, "Database failure");
  } else {
    const Status removed = drawing_index_->remove_key(key, current_record_number_);
    if (removed == Status::entry_missing) {
      // Another station deleted the same record a moment before.
      library_->reset_status();
    } else if (removed != Status::ok) {
      stop(removed, DatabaseContext::key_deletion);
    }
  }
  move_on_after_delete(key);
  --record_count_;
  return 0;
}

void RecordStore::move_on_after_delete(const std::string& key) {
  key_text_ = key;
  const Status found = drawing_index_->find_key(key, 0, dbase::FindMode::prefix);
  if (found == Status::ok || found == Status::not_found) {
    next_record();
  } else {
    open_and_position();
  }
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
