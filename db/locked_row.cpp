#include "db/locked_row.h"

namespace tessary::db {

LockedRow::LockedRow(dbase::Table& table, std::int32_t record_number)
    : table_(table), record_number_(record_number) {
  status_ = table_.hold_row_lock(record_number_);
  if (status_ != dbase::Status::ok) return;
  held_ = true;
  status_ = table_.read_row(record_number_);
}

dbase::Status LockedRow::read_again() {
  status_ = table_.read_row(record_number_);
  return status_;
}

void LockedRow::release() {
  if (held_) table_.release_row_lock();
  held_ = false;
}

}  // namespace tessary::db
