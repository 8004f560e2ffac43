// The searches' one way of reading the drawing records: a RecordCursor over
// an open drawing table and its index. Before the first step it reads the
// index order (stepping through the index) and the table once in row order,
// keeping each row's deletion flag and the searched field; the scan then
// visits the index entries in order as the record store does (a row marked
// deleted leaves the previous record current). Other fields, and records
// read by number, come from the table itself. The program runs it over the
// reading the record store hands out, da-ruve and the web catalogue over
// their own tables.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/database_error.h"
#include "db/record_reading.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "search/record_cursor.h"

namespace tessary::search {

// A failure of the table library during a scan, with the library status and
// the context that the database error stop names.
class TableScanError : public std::runtime_error {
 public:
  TableScanError(dbase::Status status, db::DatabaseContext context);
  dbase::Status status() const { return status_; }
  db::DatabaseContext context() const { return context_; }

 private:
  dbase::Status status_;
  db::DatabaseContext context_;
};

class TableCursor final : public RecordCursor {
 public:
  // `table` and `index` must stay open while the cursor is used;
  // `scanned_field` is the searchable field number the scan reads.
  // `running_record_count`, when given, is the count the scan's progress
  // steps use (the store's); otherwise the table's row count.
  // `current_record` is the record current before the scan (0: none).
  // The moves throw TableScanError.
  TableCursor(dbase::Table& table, dbase::Index& index, int scanned_field,
              std::optional<std::int32_t> running_record_count = std::nullopt,
              std::int32_t current_record = 0);
  // Over what the record store hands out (its running count and current
  // record included).
  TableCursor(const db::RecordReading& reading, int scanned_field)
      : TableCursor(reading.table, reading.index, scanned_field, reading.record_count, reading.current_record) {}
  TableCursor(const TableCursor&) = delete;
  TableCursor& operator=(const TableCursor&) = delete;

  void scan_first() override;
  bool scan_next() override;
  bool scan_previous() override;
  bool read_record(std::int32_t record_number) override;
  std::int32_t current_record_number() const override { return current_; }
  std::int32_t running_record_count() const override;
  std::string_view field_text(int search_field) const override;
  std::int32_t row_count() const override { return row_count_; }
  std::string_view row_text(std::int32_t record_number) const override;

 private:
  static constexpr std::size_t kNoEntry = SIZE_MAX;

  // Reads the index order and the rows, once.
  void load();
  void load_index_order();
  void load_rows();
  void move_to(std::size_t position);
  std::size_t entry_of(std::int32_t record_number);

  dbase::Table& table_;
  dbase::Index& index_;
  int scanned_field_ = -1;
  int table_field_ = -1;
  std::size_t width_ = 0;
  std::optional<std::int32_t> running_count_;
  bool loaded_ = false;
  std::int32_t row_count_ = 0;
  std::vector<std::int32_t> order_;        // record number of each entry
  std::vector<std::uint8_t> row_deleted_;  // row r at r - 1
  std::unique_ptr<char[]> row_texts_;      // row r's scanned field at (r - 1) * width_
  std::vector<std::size_t> entry_of_row_;  // first entry of row r at r - 1, made when first needed
  std::size_t position_ = kNoEntry;        // the entry the scan stands on
  bool text_loaded_ = false;               // the current record's scanned field is in row_texts_
  std::int32_t current_ = 0;
  mutable std::string other_field_;
};

}  // namespace tessary::search
