// A RecordCursor straight over an open drawing table and its index, for the
// command-line search. It visits the index entries in order as the store
// does (a row marked deleted leaves the previous record current), but takes
// the index order and the searched field of every row into memory first:
// the table file is read once from start to end, in large pieces on several
// threads, instead of row by row in index order. Other fields, and records
// read by number, come from the table itself.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "search/record_cursor.h"

namespace tessary::search {

// A failure of the table library or of the table file during a scan.
class TableScanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TableCursor final : public RecordCursor {
 public:
  // `table` and `index` must stay open while the cursor is used; the
  // `preloaded_field` is a searchable field number. `running_record_count`,
  // when given, is the count the scan's progress steps use (the store's);
  // otherwise the table's row count. `current_record` is the record current
  // before the scan (0: none). Throws TableScanError.
  TableCursor(dbase::Table& table, dbase::Index& index, int preloaded_field,
              std::optional<std::int32_t> running_record_count = std::nullopt,
              std::int32_t current_record = 0);
  TableCursor(const TableCursor&) = delete;
  TableCursor& operator=(const TableCursor&) = delete;

  void scan_first() override;
  bool scan_next() override;
  bool scan_previous() override;
  bool read_record(std::int32_t record_number) override;
  std::int32_t current_record_number() const override { return current_; }
  std::int32_t running_record_count() const override { return running_count_; }
  std::string_view field_text(int search_field) const override;

  // The index entries, in order; a scan stands on one of them.
  std::size_t entry_count() const { return order_.size(); }
  // The entry the scan stands on; entry_count() before the first move.
  std::size_t scan_position() const { return position_; }
  // The preloaded field's text of the row of entry `position`.
  std::string_view preloaded_text(std::size_t position) const;
  // The entry whose row the current record was read from; entry_count()
  // when the record was current before the cursor moved.
  std::size_t current_entry() const { return text_position_; }
  int preloaded_field() const { return preloaded_field_; }

 private:
  void load_index_order();
  void load_rows(std::vector<char>& row_texts);
  void place_in_index_order(const std::vector<char>& row_texts);
  void move_to(std::size_t position);
  [[noreturn]] void fail(dbase::Status status, const char* what) const;

  dbase::Table& table_;
  dbase::Index& index_;
  int preloaded_field_ = -1;
  int table_field_ = -1;
  std::size_t width_ = 0;
  std::int32_t row_count_ = 0;
  std::int32_t running_count_ = 0;
  std::vector<std::int32_t> order_;        // record number of each entry
  std::vector<std::uint8_t> row_deleted_;  // row r at r - 1
  std::string texts_;                      // entry p's text at p * width_
  std::vector<std::size_t> entry_of_row_;  // first entry of row r at r - 1, made when first needed
  std::size_t position_ = 0;
  std::size_t text_position_ = 0;  // the entry of the current record's row
  std::int32_t current_ = 0;
  mutable std::string other_field_;
};

}  // namespace tessary::search
