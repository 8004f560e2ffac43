#include "db/table_library/dbf_table.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "db/table_library/dbf_format.h"
#include "db/table_library/file_io.h"
#include "db/table_library/file_lock.h"
#include "db/table_library/library_state.h"
#include "db/table_library/opened_files.h"
#include "platform/little_endian.h"

namespace tessary::dbase {

namespace {

// Rows read at once when a caller reads the table in row order.
constexpr std::size_t row_block_bytes = 256 * 1024;
// Cached rows are trusted for this long before the file is checked again.
constexpr std::int64_t cache_trust_ms = 10;
// A reader that finds a row locked by a writer retries this often before it
// reads anyway (another xBase program may hold a record lock for minutes).
constexpr int shared_lock_attempts = 50;

}  // namespace

class Table::Impl final : public OpenFile {
 public:
  Impl(std::shared_ptr<LibraryState> state, std::filesystem::path path, FileDescriptor file, TableShape shape)
      : state_(std::move(state)), path_(std::move(path)), file_(std::move(file)), shape_(std::move(shape)) {
    read_buffer_.assign(static_cast<std::size_t>(shape_.record_length), ' ');
    write_buffer_.assign(static_cast<std::size_t>(shape_.record_length), ' ');
  }

  ~Impl() override { close(); }

  Status close() override {
    if (!file_.valid()) return Status::not_open;
    Status result = Status::ok;
    if (changed_ && file_.writable()) {
      ScopedLock lock(holding_lock_ ? -1 : file_.get(), whole_file_range(), LockKind::exclusive);
      Date today = state_->current_date();
      std::uint8_t date[3] = {encode_year(today.year), static_cast<std::uint8_t>(today.month),
                              static_cast<std::uint8_t>(today.day)};
      if (!write_at(file_.get(), date, sizeof date, header_date_offset)) result = Status::write_failed;
      last_update_ = today;
    }
    release_row_lock();
    release_file_lock();
    file_.close();
    state_->unregister_file(this);
    return state_->record(result);
  }

  // Reads the header again (another station may have appended) and takes the
  // record count that the file length can hold. A writer drops the cached
  // rows; a reader keeps them while the file's stamp stays the same.
  enum class HeaderUse { reading, writing };

  Status refresh_header(HeaderUse use = HeaderUse::reading) {
    std::array<std::uint8_t, table_header_size> bytes {};
    FileStamp stamp;
    if (!read_at(file_.get(), bytes.data(), bytes.size(), 0)) return Status::read_failed;
    if (use == HeaderUse::reading) {
      if (!stamp_file(file_.get(), stamp)) return Status::read_failed;
    } else {
      // A writer holds the exclusive lock: only the length can change.
      stamp.size = file_length(file_.get());
      if (stamp.size < 0) return Status::read_failed;
    }
    TableHeaderFields header = decode_file_header(bytes);
    if (header.header_length != shape_.header_length || header.record_length != shape_.record_length) {
      return Status::corrupt_table;
    }
    std::int64_t whole_rows = std::max<std::int64_t>(0, (stamp.size - shape_.header_length) / shape_.record_length);
    header_count_ = header.record_count;
    std::int64_t count = std::min<std::int64_t>(header.record_count, whole_rows);
    count_ = static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
    last_update_ = header.last_update;
    if (use == HeaderUse::writing) {
      block_rows_ = 0;
      stamp_ = FileStamp{};  // the next read checks the file again
      return Status::ok;
    }
    if (stamp != stamp_) {
      block_rows_ = 0;  // the file changed: cached rows are stale
      stamp_ = stamp;
    }
    checked_ms_ = coarse_clock_ms();
    return Status::ok;
  }

  bool cache_trusted() const { return coarse_clock_ms() - checked_ms_ < cache_trust_ms; }

  std::int64_t row_offset(std::int32_t record_number) const {
    return shape_.header_length + static_cast<std::int64_t>(record_number - 1) * shape_.record_length;
  }

  Status fill_block(std::int32_t first, std::int32_t rows) {
    std::size_t length = static_cast<std::size_t>(rows) * static_cast<std::size_t>(shape_.record_length);
    if (block_.size() < length) block_.resize(length);
    // The held row lock already keeps writers out (a shared lock taken on the
    // same range would replace it).
    bool locked = holding_lock_ || (rows == 1 && first == held_row_);
    for (int attempt = 0; !locked && attempt < shared_lock_attempts; ++attempt) {
      locked = lock_range(file_.get(), records_range(first, first + rows - 1), LockKind::shared, LockWait::try_once);
      if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool read = read_at(file_.get(), block_.data(), length, row_offset(first));
    if (locked && !holding_lock_ && first != held_row_) {
      unlock_range(file_.get(), records_range(first, first + rows - 1));
    }
    if (!read) {
      block_rows_ = 0;
      return Status::read_failed;
    }
    block_first_ = first;
    block_rows_ = rows;
    return Status::ok;
  }

  // Rows first..last read as stored into `rows`, each run of them under its
  // shared lock (a row whose lock this handle holds is read without one). It
  // changes nothing of the handle, so several threads may read disjoint rows
  // at once.
  Status read_rows(std::int32_t first, std::int32_t count, std::vector<char>& rows) const {
    if (!file_.valid()) return Status::not_open;
    if (count < 1 || first < 1 || first > count_ - count + 1) return Status::bad_record_number;
    const auto length = static_cast<std::size_t>(count) * static_cast<std::size_t>(shape_.record_length);
    if (rows.size() < length) rows.resize(length);
    const std::int32_t last = first + count - 1;
    std::array<LockRange, 2> ranges{};
    std::size_t range_count = 0;
    if (!holding_lock_) {
      if (held_row_ < first || held_row_ > last) {
        ranges[range_count++] = records_range(first, last);
      } else {
        if (held_row_ > first) ranges[range_count++] = records_range(first, held_row_ - 1);
        if (held_row_ < last) ranges[range_count++] = records_range(held_row_ + 1, last);
      }
    }
    std::array<bool, 2> locked{};
    for (std::size_t r = 0; r < range_count; ++r) {
      for (int attempt = 0; !locked[r] && attempt < shared_lock_attempts; ++attempt) {
        locked[r] = lock_range(file_.get(), ranges[r], LockKind::shared, LockWait::try_once);
        if (!locked[r]) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    const bool read = read_at(file_.get(), rows.data(), length, row_offset(first));
    for (std::size_t r = 0; r < range_count; ++r) {
      if (locked[r]) unlock_range(file_.get(), ranges[r]);
    }
    return read ? Status::ok : Status::read_failed;
  }

  Status read_row(std::int32_t record_number) {
    if (!file_.valid()) return Status::not_open;
    if (held_row_ != 0) block_rows_ = 0;  // under a row lock, the file itself
    bool in_block = record_number >= block_first_ && record_number < block_first_ + block_rows_;
    if (!(in_block && cache_trusted())) {
      if (Status status = refresh_header(); status != Status::ok) return status;
      in_block = record_number >= block_first_ && record_number < block_first_ + block_rows_;
    }
    if (record_number < 1 || record_number > count_) return Status::bad_record_number;
    if (!in_block) {
      // Row order reads (scans) get a whole block; others one row.
      std::int32_t rows = 1;
      if (record_number == read_record_ + 1 && held_row_ == 0) {
        auto per_block = static_cast<std::int32_t>(
            std::max<std::size_t>(1, row_block_bytes / static_cast<std::size_t>(shape_.record_length)));
        rows = std::min(per_block, count_ - record_number + 1);
      }
      if (Status status = fill_block(record_number, rows); status != Status::ok) return status;
    }
    const char* row = block_.data() +
                      static_cast<std::size_t>(record_number - block_first_) * static_cast<std::size_t>(shape_.record_length);
    std::memcpy(read_buffer_.data(), row, read_buffer_.size());
    read_record_ = record_number;
    return read_buffer_[0] == deleted_flag ? Status::deleted : Status::ok;
  }

  const Field* field(int number) const {
    if (number < 0 || number >= static_cast<int>(shape_.fields.size())) return nullptr;
    return &shape_.fields[static_cast<std::size_t>(number)];
  }

  Status put_text(int number, std::string_view text) {
    const Field* target = field(number);
    if (target == nullptr) return Status::bad_field;
    char* out = write_buffer_.data() + target->offset;
    std::size_t width = static_cast<std::size_t>(target->width);
    // Texts end at a terminator, as the program's buffers do.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    if (target->type == FieldType::numeric) return put_number(number, parse_number(text));
    std::size_t copied = std::min(width, text.size());
    std::memcpy(out, text.data(), copied);
    std::memset(out + copied, ' ', width - copied);
    return text.size() > width ? Status::cut : Status::ok;
  }

  Status put_number(int number, double value) {
    const Field* target = field(number);
    if (target == nullptr) return Status::bad_field;
    char* out = write_buffer_.data() + target->offset;
    int decimals = target->type == FieldType::numeric ? target->decimals : 0;
    return format_number(value, target->width, decimals, out) ? Status::ok : Status::cut;
  }

  WriteResult write_row(std::int32_t record_number, WriteMode mode) {
    if (!file_.valid()) return {Status::not_open, 0};
    if (!file_.writable()) return {Status::write_failed, 0};
    write_buffer_[0] = live_flag;
    if (mode == WriteMode::append) {
      ScopedLock lock(holding_lock_ ? -1 : file_.get(), whole_file_range(), LockKind::exclusive);
      if (!holding_lock_ && !lock.held()) return {Status::lock_failed, 0};
      // Under a held lock the count read at its first append stays right.
      if (!(holding_lock_ && held_count_fresh_)) {
        if (Status status = refresh_header(HeaderUse::writing); status != Status::ok) return {status, 0};
      }
      if (count_ == INT32_MAX) return {Status::write_failed, 0};
      std::int32_t added = count_ + 1;
      // Record first (over the old end byte), the end byte after it, the
      // header last: a reader never counts a row that is not there.
      append_bytes_.assign(write_buffer_.begin(), write_buffer_.end());
      append_bytes_.push_back(end_of_file_byte);
      if (!write_at(file_.get(), append_bytes_.data(), append_bytes_.size(), row_offset(added))) {
        return {Status::write_failed, 0};
      }
      Date today = state_->current_date();
      std::uint8_t header[7] = {encode_year(today.year), static_cast<std::uint8_t>(today.month),
                                static_cast<std::uint8_t>(today.day)};
      platform::put_u32(header, 3, static_cast<std::uint32_t>(added));
      if (!write_at(file_.get(), header, sizeof header, header_date_offset)) return {Status::write_failed, 0};
      count_ = added;
      last_update_ = today;
      changed_ = true;
      block_rows_ = 0;
      held_count_fresh_ = holding_lock_;
      return {Status::ok, added};
    }
    const bool skip_lock = holding_lock_ || record_number == held_row_;
    ScopedLock lock(skip_lock ? -1 : file_.get(), record_range(record_number), LockKind::exclusive);
    if (!skip_lock && !lock.held()) return {Status::lock_failed, 0};
    if (Status status = refresh_header(HeaderUse::writing); status != Status::ok) return {status, 0};
    if (record_number < 1 || record_number > count_) return {Status::bad_record_number, 0};
    if (!write_at(file_.get(), write_buffer_.data(), write_buffer_.size(), row_offset(record_number))) {
      return {Status::write_failed, 0};
    }
    changed_ = true;
    block_rows_ = 0;
    return {Status::ok, record_number};
  }

  Status set_flag(std::int32_t record_number, char flag) {
    if (!file_.valid()) return Status::not_open;
    if (!file_.writable()) return Status::write_failed;
    const bool skip_lock = holding_lock_ || record_number == held_row_;
    ScopedLock lock(skip_lock ? -1 : file_.get(), record_range(record_number), LockKind::exclusive);
    if (!skip_lock && !lock.held()) return Status::lock_failed;
    if (Status status = refresh_header(HeaderUse::writing); status != Status::ok) return status;
    if (record_number < 1 || record_number > count_) return Status::invalid_position;
    if (!write_at(file_.get(), &flag, 1, row_offset(record_number))) return Status::write_failed;
    changed_ = true;
    block_rows_ = 0;
    if (read_record_ == record_number) read_buffer_[0] = flag;
    return Status::ok;
  }

  Status hold_file_lock() {
    if (!file_.valid()) return Status::not_open;
    if (holding_lock_) return Status::ok;
    if (!lock_range(file_.get(), whole_file_range(), LockKind::exclusive, LockWait::wait)) return Status::lock_failed;
    holding_lock_ = true;
    held_count_fresh_ = false;
    return Status::ok;
  }

  Status cut_after_counted_rows(std::int64_t& removed) {
    removed = 0;
    if (!file_.valid()) return Status::not_open;
    if (!file_.writable()) return Status::write_failed;
    // Only under the held lock: then no station is half-way through an append.
    if (!holding_lock_) return Status::lock_failed;
    if (Status status = refresh_header(HeaderUse::writing); status != Status::ok) return status;
    const std::int64_t end = row_offset(count_ + 1);
    const std::int64_t size = file_length(file_.get());
    if (size < 0) return Status::read_failed;
    char last = 0;
    if (size == end + 1 && read_at(file_.get(), &last, 1, end) && last == end_of_file_byte) return Status::ok;
    removed = std::max<std::int64_t>(0, size - end - 1);
    if (::ftruncate(file_.get(), end) != 0) return Status::write_failed;
    const char end_byte = end_of_file_byte;
    if (!write_at(file_.get(), &end_byte, 1, end)) return Status::write_failed;
    block_rows_ = 0;
    return Status::ok;
  }

  void release_file_lock() {
    if (holding_lock_ && file_.valid()) unlock_range(file_.get(), whole_file_range());
    holding_lock_ = false;
    held_count_fresh_ = false;
  }

  Status hold_row_lock(std::int32_t record_number) {
    if (!file_.valid()) return Status::not_open;
    if (held_row_ == record_number) return Status::ok;
    if (held_row_ != 0 || holding_lock_) return Status::lock_failed;
    if (record_number < 1) return Status::bad_record_number;
    if (!lock_range(file_.get(), record_range(record_number), LockKind::exclusive, LockWait::wait)) {
      return Status::lock_failed;
    }
    held_row_ = record_number;
    block_rows_ = 0;
    return Status::ok;
  }

  void release_row_lock() {
    if (held_row_ != 0 && file_.valid()) unlock_range(file_.get(), record_range(held_row_));
    held_row_ = 0;
  }

  std::shared_ptr<LibraryState> state_;
  std::filesystem::path path_;
  FileDescriptor file_;
  TableShape shape_;
  std::int32_t count_ = 0;
  Date last_update_;
  std::int64_t header_count_ = 0;
  bool changed_ = false;
  bool holding_lock_ = false;
  bool held_count_fresh_ = false;  // count read since the held lock was taken
  std::int32_t held_row_ = 0;      // the row whose lock is held, or 0

  std::vector<char> read_buffer_;
  std::int32_t read_record_ = 0;
  std::vector<char> write_buffer_;
  std::vector<char> append_bytes_;  // the row and the end byte after it

  std::vector<char> block_;
  std::int32_t block_first_ = 0;
  std::int32_t block_rows_ = 0;
  FileStamp stamp_;
  std::int64_t checked_ms_ = -1'000'000;
};

// ---- opening and creating ----

OpenedTable open_table_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path) {
  FileDescriptor file = FileDescriptor::open(path, OpenMode::read_write);
  if (!file.valid()) return {Status::open_failed, nullptr};
  std::array<std::uint8_t, table_header_size> head {};
  if (!read_at(file.get(), head.data(), head.size(), 0)) return {Status::corrupt_table, nullptr};
  TableHeaderFields header = decode_file_header(head);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(header.header_length, table_header_size)));
  if (!read_at(file.get(), bytes.data(), bytes.size(), 0)) return {Status::corrupt_table, nullptr};
  TableShape shape;
  if (Status status = decode_table_shape(bytes, shape); status != Status::ok) return {status, nullptr};
  if (!field_definition_problems(bytes).empty()) return {Status::bad_field_definition, nullptr};
  auto impl = std::make_unique<Table::Impl>(state, path, std::move(file), std::move(shape));
  if (Status status = impl->refresh_header(); status != Status::ok) return {status, nullptr};
  if (!state->register_file(impl.get())) return {Status::too_many_files, nullptr};
  return {Status::ok, std::make_unique<Table>(std::move(impl))};
}

OpenedTable create_table_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path,
                              std::span<const FieldDefinition> fields) {
  TableShape shape;
  if (Status status = check_field_definitions(fields, shape); status != Status::ok) return {status, nullptr};
  if (static_cast<int>(state->open_files.size()) >= state->open_file_limit) return {Status::too_many_files, nullptr};
  {
    FileDescriptor file = FileDescriptor::open(path, OpenMode::create);
    if (!file.valid()) return {Status::create_failed, nullptr};
    std::vector<std::uint8_t> bytes = encode_table_header(shape, 0, state->current_date());
    bytes.push_back(static_cast<std::uint8_t>(end_of_file_byte));
    if (!write_at(file.get(), bytes.data(), bytes.size(), 0)) return {Status::create_failed, nullptr};
  }
  return open_table_file(state, path);
}

// ---- the public face ----

Table::Table(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Table::~Table() = default;

const std::filesystem::path& Table::path() const { return impl_->path_; }
std::span<const Field> Table::fields() const { return impl_->shape_.fields; }
int Table::field_count() const { return static_cast<int>(impl_->shape_.fields.size()); }
int Table::record_length() const { return impl_->shape_.record_length; }

CountResult Table::record_count() {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return {state.status, 0};
  if (!impl_->file_.valid()) return {state.record(Status::not_open), 0};
  Status status = state.record(impl_->refresh_header());
  return {status, status == Status::ok ? impl_->count_ : 0};
}

Status Table::read_row(std::int32_t record_number) {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  return state.record(impl_->read_row(record_number));
}

Status Table::read_rows(std::int32_t first, std::int32_t count, std::vector<char>& rows) const {
  const LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  return impl_->read_rows(first, count, rows);
}

std::int32_t Table::read_record_number() const { return impl_->read_record_; }
bool Table::read_row_deleted() const { return impl_->read_buffer_[0] == deleted_flag; }
std::string_view Table::read_row_bytes() const {
  return std::string_view(impl_->read_buffer_.data(), impl_->read_buffer_.size());
}

std::string_view Table::field_view(int field) const {
  const Field* target = impl_->field(field);
  if (target == nullptr) return {};
  return std::string_view(impl_->read_buffer_.data() + target->offset, static_cast<std::size_t>(target->width));
}

Status Table::get_field(int field, std::string& text) const {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  if (!impl_->file_.valid()) return state.record(Status::not_open);
  if (impl_->field(field) == nullptr) return state.record(Status::bad_field);
  text.assign(field_view(field));
  return Status::ok;
}

Status Table::get_field(int field, double& value) const {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  if (!impl_->file_.valid()) return state.record(Status::not_open);
  if (impl_->field(field) == nullptr) return state.record(Status::bad_field);
  value = parse_number(field_view(field));
  return Status::ok;
}

Status Table::put_field(int field, std::string_view text) {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  if (!impl_->file_.valid()) return state.record(Status::not_open);
  return state.record(impl_->put_text(field, text));
}

Status Table::put_field(int field, double value) {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  if (!impl_->file_.valid()) return state.record(Status::not_open);
  return state.record(impl_->put_number(field, value));
}

void Table::clear_write_buffer() { std::fill(impl_->write_buffer_.begin(), impl_->write_buffer_.end(), ' '); }

WriteResult Table::write_row(std::int32_t record_number, WriteMode mode) {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return {state.status, 0};
  WriteResult result = impl_->write_row(record_number, mode);
  state.record(result.status);
  return result;
}

Status Table::mark_deleted(std::int32_t record_number) {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  return state.record(impl_->set_flag(record_number, deleted_flag));
}

Status Table::recall(std::int32_t record_number) {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  return state.record(impl_->set_flag(record_number, live_flag));
}

Date Table::last_update() const { return impl_->last_update_; }
std::int64_t Table::header_record_count() const { return impl_->header_count_; }

Status Table::hold_file_lock() {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  return state.record(impl_->hold_file_lock());
}

void Table::release_file_lock() { impl_->release_file_lock(); }

Status Table::cut_after_counted_rows(std::int64_t& removed) {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  return state.record(impl_->cut_after_counted_rows(removed));
}

Status Table::hold_row_lock(std::int32_t record_number) {
  LibraryState& state = *impl_->state_;
  if (state.failed()) return state.status;
  return state.record(impl_->hold_row_lock(record_number));
}

void Table::release_row_lock() { impl_->release_row_lock(); }

bool Table::writable() const { return impl_->file_.valid() && impl_->file_.writable(); }

Status Table::close() {
  LibraryState& state = *impl_->state_;
  if (!impl_->file_.valid()) return Status::not_open;
  Status status = impl_->close();
  return state.failed() ? state.status : status;
}

bool Table::is_open() const { return impl_->file_.valid(); }

}  // namespace tessary::dbase
