#include "search/table_cursor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "db/table_library/dbf_format.h"
#include "db/table_library/status.h"
#include "search/parallel_ranges.h"
#include "search/search_fields.h"

namespace tessary::search {
namespace {

// Rows read at once by each thread loading the rows.
constexpr std::size_t kRowBlockBytes = 256 * 1024;

std::string scan_error_text(dbase::Status status, db::DatabaseContext context) {
  return db::database_error_text(dbase::to_int(status), context);
}

}  // namespace

TableScanError::TableScanError(dbase::Status status, db::DatabaseContext context)
    : std::runtime_error(scan_error_text(status, context)), status_(status), context_(context) {}

TableCursor::TableCursor(dbase::Table& table, dbase::Index& index, int scanned_field,
                         std::optional<std::int32_t> running_record_count, std::int32_t current_record)
    : table_(table),
      index_(index),
      scanned_field_(scanned_field),
      running_count_(running_record_count),
      current_(current_record) {
  const dbase::CountResult count = table_.record_count();
  if (count.status != dbase::Status::ok) throw TableScanError(count.status, db::DatabaseContext::size_of_database);
  row_count_ = count.count;
  if (const std::optional<int> field = table_field(scanned_field)) {
    if (*field >= table_.field_count()) throw TableScanError(dbase::Status::bad_field, db::DatabaseContext::record_read);
    table_field_ = *field;
    width_ = static_cast<std::size_t>(table_.fields()[static_cast<std::size_t>(table_field_)].width);
  }
}

std::int32_t TableCursor::running_record_count() const { return running_count_.value_or(row_count_); }

void TableCursor::load() {
  if (loaded_) return;
  load_index_order();
  load_rows();
  loaded_ = true;
}

void TableCursor::load_index_order() {
  if (const dbase::Status status = index_.read_order(order_); status != dbase::Status::ok) {
    throw TableScanError(status, db::DatabaseContext::scan_first_location);
  }
  // The count again after the order: another station appends a row before
  // it adds the row's key, so every entry read names a row counted now.
  const dbase::CountResult count = table_.record_count();
  if (count.status != dbase::Status::ok) throw TableScanError(count.status, db::DatabaseContext::size_of_database);
  row_count_ = count.count;
  for (const std::int32_t record : order_) {
    if (record < 1 || record > row_count_) {
      throw TableScanError(dbase::Status::bad_record_number, db::DatabaseContext::record_read);
    }
  }
}

void TableCursor::load_rows() {
  const auto rows = static_cast<std::size_t>(row_count_);
  row_deleted_.assign(rows, 0);
  row_texts_ = std::make_unique_for_overwrite<char[]>(rows * width_);
  const auto length = static_cast<std::size_t>(table_.record_length());
  const std::size_t offset =
      width_ > 0 ? static_cast<std::size_t>(table_.fields()[static_cast<std::size_t>(table_field_)].offset) : 0;
  const std::size_t per_block = std::max<std::size_t>(1, kRowBlockBytes / length);
  // Each range's rows in blocks, on its own thread; the deletion flag and
  // the field go straight from the block to their place.
  std::atomic<int> failure{dbase::to_int(dbase::Status::ok)};
  in_parallel(rows, [&](std::size_t first, std::size_t end) {
    std::vector<char> block;
    for (std::size_t row = first; row < end; row += per_block) {
      const std::size_t count = std::min(per_block, end - row);
      const dbase::Status status =
          table_.read_rows(static_cast<std::int32_t>(row + 1), static_cast<std::int32_t>(count), block);
      if (status != dbase::Status::ok) {
        failure.store(dbase::to_int(status));
        return;
      }
      for (std::size_t i = 0; i < count; ++i) {
        const char* stored = block.data() + i * length;
        row_deleted_[row + i] = stored[0] == dbase::deleted_flag ? 1 : 0;
        if (width_ > 0) std::memcpy(row_texts_.get() + (row + i) * width_, stored + offset, width_);
      }
    }
  });
  if (const int status = failure.load(); status != dbase::to_int(dbase::Status::ok)) {
    throw TableScanError(static_cast<dbase::Status>(status), db::DatabaseContext::record_read);
  }
}

void TableCursor::move_to(std::size_t position) {
  position_ = position;
  // A row marked deleted leaves the record read before current, as the
  // store's read record does, whichever way the scan goes.
  const std::int32_t record = order_[position];
  if (row_deleted_[static_cast<std::size_t>(record - 1)] != 0) return;
  current_ = record;
  text_loaded_ = true;
}

std::size_t TableCursor::entry_of(std::int32_t record_number) {
  if (entry_of_row_.empty()) {
    entry_of_row_.assign(static_cast<std::size_t>(row_count_), kNoEntry);
    for (std::size_t p = order_.size(); p-- > 0;) entry_of_row_[static_cast<std::size_t>(order_[p] - 1)] = p;
  }
  if (record_number < 1 || record_number > row_count_) return kNoEntry;
  return entry_of_row_[static_cast<std::size_t>(record_number - 1)];
}

void TableCursor::scan_first() {
  load();
  if (order_.empty()) throw TableScanError(dbase::Status::index_empty, db::DatabaseContext::scan_first_location);
  move_to(0);
}

bool TableCursor::scan_next() {
  load();
  // After a read by number the scan goes on from that record's entry, as
  // the store's read record moves the index position there.
  if (position_ == kNoEntry) position_ = entry_of(current_);
  if (position_ == kNoEntry) throw TableScanError(dbase::Status::entry_missing, db::DatabaseContext::index_reset);
  if (position_ + 1 == order_.size()) return false;
  move_to(position_ + 1);
  return true;
}

bool TableCursor::scan_previous() {
  load();
  if (position_ == kNoEntry) position_ = entry_of(current_);
  if (position_ == kNoEntry) throw TableScanError(dbase::Status::entry_missing, db::DatabaseContext::index_reset);
  if (position_ == 0) return false;
  move_to(position_ - 1);
  return true;
}

bool TableCursor::read_record(std::int32_t record_number) {
  const dbase::Status status = table_.read_row(record_number);
  if (status == dbase::Status::deleted) return false;
  if (status != dbase::Status::ok) throw TableScanError(status, db::DatabaseContext::record_read);
  current_ = record_number;
  position_ = kNoEntry;
  text_loaded_ = false;
  return true;
}

std::string_view TableCursor::row_text(std::int32_t record_number) const {
  if (!loaded_ || record_number < 1 || record_number > row_count_ || width_ == 0) return {};
  return std::string_view(row_texts_.get() + static_cast<std::size_t>(record_number - 1) * width_, width_);
}

std::string_view TableCursor::field_text(int search_field) const {
  if (current_ < 1) return {};
  if (search_field == scanned_field_ && text_loaded_) return row_text(current_);
  const std::optional<int> field = table_field(search_field);
  if (!field) return {};
  const dbase::Status read = table_.read_row(current_);
  if (read != dbase::Status::ok && read != dbase::Status::deleted) {
    throw TableScanError(read, db::DatabaseContext::record_read);
  }
  other_field_.assign(table_.field_view(*field));
  return other_field_;
}

}  // namespace tessary::search
