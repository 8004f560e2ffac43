#include "db/table_library/ndx_index.h"

#include <vector>

#include "db/table_library/ndx_index_impl.h"
#include "db/table_library/opened_files.h"

namespace tessary::dbase {

// ---- opening and creating ----

namespace {

// What is cheap to check at open beyond the header: the root page's key
// count fits a page and its children lie inside the file.
Status check_root_page(int fd, const IndexHeader& header) {
  Index::Impl::Page bytes{};
  if (!read_at(fd, bytes.data(), bytes.size(), std::int64_t{header.root} * index_page_size)) {
    return Status::corrupt_index;
  }
  const PageView root(bytes.data(), header.entry_size, header.key_length);
  if (root.count() > header.keys_per_page) return Status::corrupt_index;
  if (root.leaf()) return Status::ok;
  for (int slot = 0; slot <= root.count(); ++slot) {
    const std::uint32_t child = root.child(slot);
    if (child < 1 || child >= header.page_count || child == header.root) return Status::corrupt_index;
  }
  return Status::ok;
}

}  // namespace

OpenedIndex open_index_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path) {
  FileDescriptor file = FileDescriptor::open(path, OpenMode::read_write);
  if (!file.valid()) return {Status::open_failed, nullptr};
  Index::Impl::Page bytes {};
  FileStamp stamp;
  IndexHeader header;
  {
    ScopedLock lock(file.get(), whole_file_range(), LockKind::shared);
    if (!stamp_file(file.get(), stamp)) return {Status::read_failed, nullptr};
    if (!read_at(file.get(), bytes.data(), bytes.size(), 0)) return {Status::corrupt_index, nullptr};
    if (Status status = decode_index_header(bytes, stamp.size, header); status != Status::ok) return {status, nullptr};
    if (Status status = check_root_page(file.get(), header); status != Status::ok) return {status, nullptr};
  }
  auto impl = std::make_unique<Index::Impl>(state, path, std::move(file), std::move(header), stamp);
  if (!state->register_file(impl.get())) return {Status::too_many_files, nullptr};
  return {Status::ok, std::make_unique<Index>(std::move(impl))};
}

OpenedIndex create_index_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path,
                              const IndexDefinition& index_definition) {
  IndexHeader header;
  if (Status status = check_index_definition(index_definition, header); status != Status::ok) return {status, nullptr};
  if (static_cast<int>(state->open_files.size()) >= state->open_file_limit) return {Status::too_many_files, nullptr};
  {
    FileDescriptor file = FileDescriptor::open(path, OpenMode::create);
    if (!file.valid()) return {Status::create_failed, nullptr};
    std::vector<std::uint8_t> bytes(2 * index_page_size, 0);  // header and an empty root leaf
    encode_index_header(header, std::span<std::uint8_t>(bytes.data(), index_page_size));
    if (!write_at(file.get(), bytes.data(), bytes.size(), 0)) return {Status::create_failed, nullptr};
  }
  return open_index_file(state, path);
}

// ---- the public face ----

Index::Index(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Index::~Index() = default;

const std::filesystem::path& Index::path() const { return impl_->path_; }
const std::string& Index::expression() const { return impl_->header_.expression; }
int Index::key_length() const { return impl_->header_.key_length; }
KeyType Index::key_type() const { return impl_->header_.key_type; }
Uniqueness Index::uniqueness() const { return impl_->header_.uniqueness; }
int Index::keys_per_page() const { return impl_->header_.keys_per_page; }

namespace {

template <typename Operation>
Status guarded(LibraryState& state, bool open, Operation&& operation) {
  if (state.failed()) return state.status;
  if (!open) return state.record(Status::not_open);
  return state.record(operation());
}

}  // namespace

Status Index::find_key(std::string_view key, std::int32_t record_number, FindMode mode) {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] {
    if (key.size() > static_cast<std::size_t>(impl_->header_.key_length)) return Status::bad_key;
    return impl_->run_read([&] { return impl_->find(key, static_cast<std::uint32_t>(record_number), mode); });
  });
}

Status Index::first_entry() {
  return guarded(*impl_->state_, impl_->file_.valid(),
                 [&] { return impl_->run_read([&] { return impl_->first(Impl::Edge::leftmost); }); });
}

Status Index::last_entry() {
  return guarded(*impl_->state_, impl_->file_.valid(),
                 [&] { return impl_->run_read([&] { return impl_->first(Impl::Edge::rightmost); }); });
}

Status Index::next_entry() {
  LibraryState& state = *impl_->state_;
  if (!state.failed() && impl_->file_.valid() && impl_->begin_read() == Status::ok &&
      impl_->quick_step(Impl::Direction::forward)) {
    return Status::ok;
  }
  return guarded(state, impl_->file_.valid(),
                 [&] { return impl_->run_read([&] { return impl_->step(Impl::Direction::forward); }); });
}

Status Index::previous_entry() {
  LibraryState& state = *impl_->state_;
  if (!state.failed() && impl_->file_.valid() && impl_->begin_read() == Status::ok &&
      impl_->quick_step(Impl::Direction::backward)) {
    return Status::ok;
  }
  return guarded(state, impl_->file_.valid(),
                 [&] { return impl_->run_read([&] { return impl_->step(Impl::Direction::backward); }); });
}

Status Index::read_order(std::vector<std::int32_t>& records) {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] { return impl_->read_order(records); });
}

std::string_view Index::key() const { return impl_->position_key_; }
std::int32_t Index::record_number() const { return impl_->position_record_; }

namespace {

Status padded_key(std::string_view key, int key_length, std::string& padded) {
  if (key.size() > static_cast<std::size_t>(key_length)) return Status::bad_key;
  padded.assign(key);
  padded.resize(static_cast<std::size_t>(key_length), ' ');
  return Status::ok;
}

}  // namespace

Status Index::add_key(std::string_view key, std::int32_t record_number) {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] {
    std::string padded;
    if (Status status = padded_key(key, impl_->header_.key_length, padded); status != Status::ok) return status;
    if (record_number < 1) return Status::bad_record_number;
    return impl_->run_write([&] { return impl_->insert(padded, static_cast<std::uint32_t>(record_number)); });
  });
}

Status Index::remove_key(std::string_view key, std::int32_t record_number) {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] {
    std::string padded;
    if (Status status = padded_key(key, impl_->header_.key_length, padded); status != Status::ok) return status;
    return impl_->run_write([&] { return impl_->remove(padded, static_cast<std::uint32_t>(record_number)); });
  });
}

Status Index::rebuild(std::string_view keys, std::span<const std::int32_t> records) {
  return guarded(*impl_->state_, impl_->file_.valid(),
                 [&] { return impl_->run_write([&] { return impl_->rebuild(keys, records); }); });
}

Status Index::remove_all_entries() {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] { return impl_->run_write([&] { return impl_->clear(); }); });
}

bool Index::writable() const { return impl_->file_.valid() && impl_->file_.writable(); }

Status Index::hold_file_lock() {
  return guarded(*impl_->state_, impl_->file_.valid(), [&] { return impl_->hold_file_lock(); });
}

void Index::release_file_lock() { impl_->release_file_lock(); }

Status Index::close() {
  if (!impl_->file_.valid()) return Status::not_open;
  return impl_->close();
}

bool Index::is_open() const { return impl_->file_.valid(); }

}  // namespace tessary::dbase
