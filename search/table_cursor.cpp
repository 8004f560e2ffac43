#include "search/table_cursor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "db/table_library/dbf_format.h"
#include "db/table_library/status.h"
#include "search/index_order.h"
#include "search/parallel_ranges.h"
#include "search/search_fields.h"

namespace tessary::search {
namespace {

constexpr std::size_t kReadPieceBytes = 4 << 20;

bool positioned(dbase::Status status) {
  return status == dbase::Status::ok || status == dbase::Status::boundary;
}

}  // namespace

TableCursor::TableCursor(dbase::Table& table, dbase::Index& index, int preloaded_field,
                         std::optional<std::int32_t> running_record_count, std::int32_t current_record)
    : table_(table), index_(index), preloaded_field_(preloaded_field), current_(current_record) {
  const dbase::CountResult count = table_.record_count();
  if (count.status != dbase::Status::ok) fail(count.status, "Size of database");
  row_count_ = count.count;
  running_count_ = running_record_count.value_or(row_count_);
  if (const std::optional<int> field = table_field(preloaded_field)) {
    if (*field >= table_.field_count()) fail(dbase::Status::bad_field, "Record read");
    table_field_ = *field;
    width_ = static_cast<std::size_t>(table_.fields()[static_cast<std::size_t>(table_field_)].width);
  }
  load_index_order();
  std::vector<char> row_texts;
  load_rows(row_texts);
  place_in_index_order(row_texts);
  position_ = text_position_ = order_.size();
}

void TableCursor::fail(dbase::Status status, const char* what) const {
  throw TableScanError(std::string("DB error ") + std::to_string(dbase::to_int(status)) + ": " + what);
}

void TableCursor::load_index_order() {
  if (std::optional<std::vector<std::int32_t>> order = read_index_order(index_.path())) {
    const bool sound = std::all_of(order->begin(), order->end(),
                                   [&](std::int32_t record) { return record >= 1 && record <= row_count_; });
    if (sound && !order->empty()) {
      order_ = std::move(*order);
      return;
    }
  }
  order_.reserve(static_cast<std::size_t>(std::max(row_count_, 0)));
  dbase::Status status = index_.first_entry();
  if (!positioned(status)) fail(status, "S1R Index location");
  while (true) {
    const std::int32_t record = index_.record_number();
    if (record < 1 || record > row_count_) fail(dbase::Status::bad_record_number, "Record read");
    order_.push_back(record);
    status = index_.next_entry();
    if (status == dbase::Status::boundary) break;
    if (status != dbase::Status::ok) fail(status, "SNR Index location");
  }
}

void TableCursor::load_rows(std::vector<char>& row_texts) {
  const auto rows = static_cast<std::size_t>(row_count_);
  row_deleted_.assign(rows, 0);
  row_texts.assign(rows * width_, ' ');
  const std::filesystem::path path = table_.path();
  const auto record_length = static_cast<std::size_t>(table_.record_length());
  const std::size_t offset = table_field_ >= 0
                                 ? static_cast<std::size_t>(table_.fields()[static_cast<std::size_t>(table_field_)].offset)
                                 : 0;

  std::ifstream header_file(path, std::ios::binary);
  std::array<std::uint8_t, dbase::table_header_size> header{};
  if (!header_file.read(reinterpret_cast<char*>(header.data()), header.size())) {
    fail(dbase::Status::read_failed, "Record read");
  }
  const dbase::TableHeaderFields fields = dbase::decode_file_header(header);
  std::error_code error;
  const std::uintmax_t file_size = std::filesystem::file_size(path, error);
  const auto header_length = static_cast<std::uintmax_t>(fields.header_length);
  if (error || static_cast<std::size_t>(fields.record_length) != record_length ||
      file_size < header_length + rows * record_length) {
    fail(dbase::Status::corrupt_table, "Record read");
  }

  std::atomic<bool> failed{false};
  in_parallel(rows, [&](std::size_t first, std::size_t end) {
    std::ifstream file(path, std::ios::binary);
    const std::size_t rows_per_piece = std::max<std::size_t>(1, kReadPieceBytes / record_length);
    std::vector<char> piece(rows_per_piece * record_length);
    for (std::size_t row = first; row < end && file; row += rows_per_piece) {
      const std::size_t count = std::min(rows_per_piece, end - row);
      file.seekg(static_cast<std::streamoff>(header_length + row * record_length));
      if (!file.read(piece.data(), static_cast<std::streamsize>(count * record_length))) break;
      for (std::size_t i = 0; i < count; ++i) {
        const char* bytes = piece.data() + i * record_length;
        row_deleted_[row + i] = bytes[0] == dbase::deleted_flag ? 1 : 0;
        if (width_ > 0) std::memcpy(row_texts.data() + (row + i) * width_, bytes + offset, width_);
      }
    }
    if (!file) failed = true;
  });
  if (failed) fail(dbase::Status::read_failed, "Record read");
}

void TableCursor::place_in_index_order(const std::vector<char>& row_texts) {
  texts_.assign(order_.size() * width_, ' ');
  if (width_ == 0) return;
  in_parallel(order_.size(), [&](std::size_t first, std::size_t end) {
    for (std::size_t p = first; p < end; ++p) {
      std::memcpy(texts_.data() + p * width_,
                  row_texts.data() + static_cast<std::size_t>(order_[p] - 1) * width_, width_);
    }
  });
}

void TableCursor::move_to(std::size_t position) {
  position_ = position;
  // A row marked deleted leaves the record read before current, as the
  // store's read record does, whichever way the scan goes.
  const std::int32_t record = order_[position];
  if (row_deleted_[static_cast<std::size_t>(record - 1)] != 0) return;
  current_ = record;
  text_position_ = position;
}

void TableCursor::scan_first() {
  if (order_.empty()) fail(dbase::Status::index_empty, "S1R Index location");
  move_to(0);
}

bool TableCursor::scan_next() {
  if (position_ >= order_.size()) fail(dbase::Status::invalid_position, "SNR Index location");
  if (position_ + 1 == order_.size()) return false;
  move_to(position_ + 1);
  return true;
}

bool TableCursor::scan_previous() {
  if (position_ >= order_.size()) fail(dbase::Status::invalid_position, "SPR Index location");
  if (position_ == 0) return false;
  move_to(position_ - 1);
  return true;
}

bool TableCursor::read_record(std::int32_t record_number) {
  if (record_number < 1 || record_number > row_count_) fail(dbase::Status::bad_record_number, "Record read");
  if (row_deleted_[static_cast<std::size_t>(record_number - 1)] != 0) return false;
  // The scan continues from the record's entry, as the store's read record
  // moves the index position there.
  if (entry_of_row_.empty()) {
    entry_of_row_.assign(static_cast<std::size_t>(row_count_), order_.size());
    for (std::size_t p = order_.size(); p-- > 0;) entry_of_row_[static_cast<std::size_t>(order_[p] - 1)] = p;
  }
  position_ = entry_of_row_[static_cast<std::size_t>(record_number - 1)];
  text_position_ = position_;
  current_ = record_number;
  return true;
}

std::string_view TableCursor::preloaded_text(std::size_t position) const {
  if (position >= order_.size() || width_ == 0) return {};
  return std::string_view(texts_).substr(position * width_, width_);
}

std::string_view TableCursor::field_text(int search_field) const {
  if (current_ < 1) return {};
  if (search_field == preloaded_field_ && text_position_ < order_.size()) return preloaded_text(text_position_);
  const std::optional<int> field = table_field(search_field);
  if (!field) return {};
  const dbase::Status read = table_.read_row(current_);
  if (read != dbase::Status::ok && read != dbase::Status::deleted) fail(read, "Record read");
  other_field_.assign(table_.field_view(*field));
  return other_field_;
}

}  // namespace tessary::search
