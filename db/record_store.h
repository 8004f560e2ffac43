// The drawing record store: the drawing table, its index and the project
// table, open for the whole run, and the current record that the Record
// window shows. Every step and edit goes through it, and the searches read
// the records through the reading it hands out.
//
// Failures of the table library that the program cannot go on from end it
// through the program abort ("DB error %d: %s" with a context text); the
// operations below then do not return.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "db/database_error.h"
#include "db/drawing_record.h"
#include "db/project_record.h"
#include "db/record_reading.h"
#include "db/store_ports.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_library.h"
#include "platform/dos_path.h"
#include "shell/alert_box.h"
#include "shell/program_abort.h"
#include "shell/settings.h"

namespace tessary::db {

struct ElapsedTime;

// What an update of a shared row came to.
enum class StoreOutcome : int {
  stored = 0,
  deleted_elsewhere = 1,  // another station deleted the row: nothing stored,
                          // the store moved on as after a delete
  kept_other = 2,         // the row changed at another station and the user
                          // kept that change: nothing stored, it is shown
  refused = 3,            // the database can only be read here
};

// Asked at open and position which record to start at: the check-in of a
// pending check-out. A value of 0 or less means none.
class StartRecordSource {
 public:
  virtual ~StartRecordSource() = default;
  virtual std::int32_t start_record() = 0;
};

class RecordStore {
 public:
  // Every reference must outlive the store. `settings` gives the drawing
  // database name ("DRWP", a DOS path), `paths` maps it to host files.
  RecordStore(const shell::Settings& settings, const platform::DosPaths& paths,
              ProjectState& projects, StoreMessages& messages, shell::ProgramAbort& abort);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // The check-in that open and position asks (none by default).
  void set_start_record_source(StartRecordSource* source) { start_source_ = source; }
  // The Alert box that asks whether to overwrite another station's change
  // (without one, the other station's change is kept).
  void set_alert(shell::AlertBox* alert) { alert_ = alert; }

  // Opens the tables when not yet open (an empty database ends the program),
  // then positions on the checked-out drawing or the first record. 0.
  int open_and_position();
  // Opens the tables when not yet open, for a run that only adds and
  // updates records (the archive intake): an empty database is no fault
  // here, and no record is read.
  void open_for_append();
  // Closes the project table, then every table and index.
  void close();
  bool is_open() const { return open_; }

  // Loads row `record_number` into the current record, with its project, and
  // moves the index position to its entry. 0, or -1 (nothing changes) for a
  // row marked deleted.
  int read_record(std::int32_t record_number);

  // One step in index order, without wrap-around: at the last (first) entry
  // the same record is read again. 0.
  int next_record();
  int previous_record();

  // Positions on the first record of the project `name` (8 characters,
  // blank-padded), or on the record after its place when it has none.
  void go_to_project(std::string_view name);

  // Stores the current record into its row (the index is not touched). The
  // row is read again under its lock first: a row another station deleted
  // is never written (a warning, then the store moves on as after a
  // delete); a row that differs from the one the current record was read
  // from is overwritten only when the user says so. 0 when stored.
  int update_current_record();
  // The check-in's store: adds `elapsed` to the total time of the row as it
  // stands now, with `notes` as its notes when given, and makes that the
  // current record. `hours_held` tells whether the hours stopped at 32767.
  // deleted_elsewhere (warned, nothing moved) when the row is gone.
  StoreOutcome store_check_in(const ElapsedTime& elapsed, const std::string* notes, bool& hours_held);
  // Appends the current record as a new row with its index entry and makes
  // it current. 0.
  int insert_current_record();
  // Marks the current row deleted, removes its index entry and moves to the
  // record that followed it. 0.
  int delete_current_record();

  // Reads the current record again from its row, as the edit form is filled
  // from it. false (warned, moved on as after a delete) when another station
  // deleted it meanwhile.
  bool reload_current_record();

  // Whether this station can only read the tables (found at open). While
  // true every change is refused.
  bool read_only() const { return read_only_; }
  // The refusal of a change on a read-only database: true (and the message
  // shown) when the database can only be read here.
  bool refuse_change();

  // The Alert question about a row changed at another station; `first_line`
  // names it. true to overwrite.
  bool ask_overwrite(const std::string& first_line);

  // The "Information:" box with the database name, count, key and record.
  void information();
  // The text that information shows.
  std::string information_text() const;

  DrawingRecord& current_record() { return current_; }
  const DrawingRecord& current_record() const { return current_; }
  std::int32_t current_record_number() const { return current_record_number_; }
  // The key last built or returned by the index ("Next/Prev Key").
  const std::string& key_text() const { return key_text_; }
  // Rows at open, plus one per insert, minus one per delete.
  std::int32_t record_count() const { return record_count_; }

  // The drawing database name + `extension`, in DOS form.
  std::string database_file_name(std::string_view extension) const;
  // A drawing's file with `extension` (".DWG", ".FV0", ".FDB", ...) in DOS
  // form, from the path field and drawing name a record holds: an
  // "@Project" path field names the current project's directories.
  std::string drawing_file_name(std::string_view path_field, std::string_view drawing_name,
                                std::string_view extension) const;
  std::string drawing_file_name(const DrawingRecord& record, std::string_view extension) const {
    return drawing_file_name(record.path, record.drawing_name, extension);
  }
  const platform::DosPaths& paths() const { return paths_; }
  const shell::Settings& settings() const { return settings_; }
  ProjectState& projects() { return projects_; }
  StoreMessages& messages() { return messages_; }
  shell::ProgramAbort& program_abort() { return abort_; }

  // What the searches read: the open table and index with the running
  // count and the current record. Only while the store is open.
  RecordReading reading() {
    return RecordReading{*drawing_table_, *drawing_index_, record_count_, current_record_number_};
  }

  // The open library and handles, for the project store and the time log.
  // Null while the store is closed.
  dbase::TableLibrary* library() { return library_.get(); }
  dbase::Table* drawing_table() { return drawing_table_.get(); }
  dbase::Index* drawing_index() { return drawing_index_.get(); }
  dbase::Table* project_table() { return project_table_.get(); }

  // Loads the project named `name` into the current project. Runs after
  // every record read.
  void look_up_project(std::string_view name);
  // Forgets the name of a project found missing, so that the next lookup of
  // that name reads the table again (after a project was added).
  void forget_missing_project() { missing_project_.clear(); }

  // The database error stop: "DB error %d: %s" through the program abort.
  [[noreturn]] void stop(dbase::Status status, DatabaseContext context);
  [[noreturn]] void stop(int status, DatabaseContext context);

 private:
  enum class RowRead { loaded, deleted };

  enum class EmptyDatabase { ends_program, allowed };
  void open_tables(EmptyDatabase empty);
  void check_layouts();
  [[noreturn]] void refuse_layout(const std::filesystem::path& file, const std::string& difference);
  std::filesystem::path existing_file(std::string_view extension) const;
  void store_fields();
  void store_text(int field, const std::string& text, DatabaseContext context);
  RowRead load_record(std::int32_t record_number);
  void parse_row(DrawingRecord& record);
  bool read_live_at_position(DatabaseContext context);
  void read_first_in_index_order(DatabaseContext context, bool opening);
  int step(bool forward, DatabaseContext context, bool report_boundary);
  void move_on_after_delete(const std::string& key);
  void report_deleted_elsewhere();
  void show_row_again(std::int32_t record_number);
  [[noreturn]] void fail_with_box(const char* format, dbase::Status status, std::string_view abort_text);

  const shell::Settings& settings_;
  const platform::DosPaths& paths_;
  ProjectState& projects_;
  StoreMessages& messages_;
  shell::ProgramAbort& abort_;
  StartRecordSource* start_source_ = nullptr;
  shell::AlertBox* alert_ = nullptr;

  std::unique_ptr<dbase::TableLibrary> library_;
  std::unique_ptr<dbase::Table> drawing_table_;
  std::unique_ptr<dbase::Index> drawing_index_;
  std::unique_ptr<dbase::Table> project_table_;
  bool open_ = false;
  bool read_only_ = false;

  DrawingRecord current_;
  DrawingRecord spare_record_;
  // The row the current record was read from, as stored: an update that
  // finds another row on disk knows another station changed it.
  std::string current_row_;
  std::int32_t current_record_number_ = 0;
  std::string key_text_;
  std::int32_t record_count_ = 0;
  std::string missing_project_;
};

}  // namespace tessary::db
