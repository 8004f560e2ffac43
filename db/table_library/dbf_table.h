#pragma once

// A dBASE III+ table (DBF) opened through TableLibrary.
//
// Rows are numbered from 1. A table keeps one read buffer (filled by
// read_row) and one write buffer (filled by put_field, written by write_row).
// Several processes may use one table at a time: every change takes an
// exclusive byte-range lock (see file_lock.h) and re-reads the header first.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/table_library/date.h"
#include "db/table_library/field.h"
#include "db/table_library/status.h"

namespace tessary::dbase {

enum class WriteMode {
  overwrite,  // write into the row whose number is passed
  append,     // write after the last row; the new number is count + 1
};

struct CountResult {
  Status status = Status::ok;
  std::int32_t count = 0;
};

struct WriteResult {
  Status status = Status::ok;
  std::int32_t record_number = 0;  // the row written (the new one for append)
};

class Table {
 public:
  ~Table();  // closes the table (see close)
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::filesystem::path& path() const;
  std::span<const Field> fields() const;
  int field_count() const;
  int record_length() const;  // deletion flag included

  // Rows in the table, marked-deleted rows included, as the file holds them
  // now (another station may have appended). A header count larger than the
  // whole rows the file holds is cut to those rows.
  CountResult record_count();

  // Reads row `record_number` into the read buffer: ok, deleted (the row is
  // marked deleted, still readable), or bad_record_number outside 1..count.
  Status read_row(std::int32_t record_number);
  // Reads rows first..first+count-1 as stored (deletion flag first,
  // record_length() bytes each) into `rows`, under the rows' shared lock,
  // without the read buffer: bad_record_number unless all are within the
  // count last taken (record_count). It changes nothing of the handle and
  // records no status, so several threads may read disjoint rows of one
  // table at once while no other call runs on it.
  Status read_rows(std::int32_t first, std::int32_t count, std::vector<char>& rows) const;
  // The row last read: its number, its deletion mark and its raw bytes.
  std::int32_t read_record_number() const;
  bool read_row_deleted() const;
  std::string_view read_row_bytes() const;

  // Field `field` (0-based) of the read buffer: the text at full width as
  // stored, or the value of a numeric field (blank reads as 0; text fields are
  // parsed leniently too).
  Status get_field(int field, std::string& text) const;
  Status get_field(int field, double& value) const;
  // The field's bytes in the read buffer without a copy; empty for a bad
  // field. Valid until the next read_row.
  std::string_view field_view(int field) const;

  // Sets field `field` of the write buffer. Text is blank-padded; a longer
  // text is cut to the width and `cut` returned. A number is written
  // right-aligned with the field's decimals; one that does not fit is
  // written as asterisks and `cut` returned.
  Status put_field(int field, std::string_view text);
  Status put_field(int field, double value);
  // Blanks the whole write buffer (a new row starts this way).
  void clear_write_buffer();

  // Writes the write buffer as a live row: into row `record_number`
  // (overwrite, bad_record_number outside 1..count) or after the last row
  // (append; `record_number` is ignored). The end-of-file byte 0x1A follows
  // the last row; the header count is rewritten on append.
  WriteResult write_row(std::int32_t record_number, WriteMode mode);

  // Sets the deletion mark of row `record_number`; invalid_position outside
  // 1..count. The row stays in the table.
  Status mark_deleted(std::int32_t record_number);
  // Clears the deletion mark (kept for the utilities; the program never does).
  Status recall(std::int32_t record_number);

  // The header's last-update date as stored (two-digit or 1900-based years
  // both read as full years).
  Date last_update() const;
  // The row count the header gives, as last read by record_count: larger than
  // record_count's when the file was cut short and holds fewer whole rows.
  std::int64_t header_record_count() const;

  // Holds the table's whole-file lock across many operations (bulk import,
  // reindex); each operation then skips its own lock. Released by
  // release_file_lock or close.
  Status hold_file_lock();
  void release_file_lock();

  // With the whole-file lock held (lock_failed otherwise), so that no
  // station is half-way through an append: cuts whatever follows the counted
  // rows (a row an interrupted append wrote but never counted) and writes the
  // end-of-file byte after them. `removed` gets the bytes cut, the end byte
  // aside.
  Status cut_after_counted_rows(std::int64_t& removed);

  // Holds the lock of one row across a read and a write, so that a change
  // is made to the row as it stands on disk (a row another station deleted
  // or changed meanwhile is seen). While it is held, read_row of that row
  // reads the file, and write_row and mark_deleted of it skip their own
  // lock. One row at a time; released by release_row_lock or close.
  Status hold_row_lock(std::int32_t record_number);
  void release_row_lock();

  // Whether the file was opened for writing (false on a read-only share).
  bool writable() const;

  // Closes the file; a table changed through this handle gets today's date
  // as its last-update date first. Later calls answer not_open.
  Status close();
  bool is_open() const;

  // Made by TableLibrary; Impl is private to the library.
  class Impl;
  explicit Table(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessary::dbase
