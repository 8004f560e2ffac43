#pragma once

// The dBASE III+ table and index library: one TableLibrary object per run
// holds the status word and the open-file budget; tables (DBF) and indexes
// (NDX) are opened through it and handed out as owning handles.
//
//   TableLibrary library(15);
//   auto [status, table] = library.open_table("/srv/cad/TESSARY.DDB");
//   if (status != Status::ok) ... library.status() now holds the failure.
//
// Status word: every operation of a table or index first looks at the word;
// once it holds a negative value every later call fails with that value until
// reset_status() sets it back to 0. Positive results (deleted row, boundary,
// cut text, ...) are returned but do not stick.
//
// Handles may outlive the library object: they share its state.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "db/table_library/date.h"
#include "db/table_library/field.h"
#include "db/table_library/index_definition.h"
#include "db/table_library/opened_files.h"
#include "db/table_library/status.h"

namespace tessary::dbase {

struct LibraryState;

class TableLibrary {
 public:
  // Room for `open_file_limit` tables and indexes open at once.
  explicit TableLibrary(int open_file_limit = 15);
  ~TableLibrary();
  TableLibrary(const TableLibrary&) = delete;
  TableLibrary& operator=(const TableLibrary&) = delete;

  // The status word: 0, or the sticky failure of an earlier call.
  Status status() const;
  void reset_status();

  OpenedTable open_table(const std::filesystem::path& path);
  // Creates (or replaces) an empty table with these fields and opens it.
  // Fails with bad_field for an unusable layout (name, width, count, length).
  OpenedTable create_table(const std::filesystem::path& path, std::span<const FieldDefinition> fields);

  OpenedIndex open_index(const std::filesystem::path& path);
  // Creates (or replaces) an empty index and opens it.
  OpenedIndex create_index(const std::filesystem::path& path, const IndexDefinition& index_definition);

  // Closes every table and index still open (tables get their last-update
  // date); their handles stay valid objects that answer not_open.
  void close_all();

  // Where "today" comes from for last-update dates (local date by default).
  void set_today(std::function<Date()> today);

  int open_file_count() const;

 private:
  std::shared_ptr<LibraryState> state_;
};

}  // namespace tessary::dbase
