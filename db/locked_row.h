// One row of a shared table held under its record lock for a scope: read as
// it stands on disk now, so that a change is made to that row and not to an
// older copy another station has since deleted or changed.
//
//   LockedRow row(table, 7);
//   if (row.deleted()) ... ;  else if (row.bytes() != seen) ... ; else write
#pragma once

#include <cstdint>
#include <string_view>

#include "db/table_library/dbf_table.h"

namespace tessary::db {

class LockedRow {
 public:
  // Waits for the row's lock, then reads the row.
  LockedRow(dbase::Table& table, std::int32_t record_number);
  ~LockedRow() { release(); }
  LockedRow(const LockedRow&) = delete;
  LockedRow& operator=(const LockedRow&) = delete;

  // ok, deleted, or the failure of the lock or the read.
  dbase::Status status() const { return status_; }
  bool deleted() const { return status_ == dbase::Status::deleted; }
  bool failed() const { return dbase::is_failure(status_); }
  // The row as read (deletion flag first); valid until the table reads again.
  std::string_view bytes() const { return table_.read_row_bytes(); }

  // Reads the row again (after a write through the same table).
  dbase::Status read_again();
  void release();

 private:
  dbase::Table& table_;
  std::int32_t record_number_;
  bool held_ = false;
  dbase::Status status_ = dbase::Status::ok;
};

}  // namespace tessary::db
