#include "db/table_library/table_library.h"

#include <ctime>

#include "db/table_library/dbf_table.h"
#include "db/table_library/library_state.h"
#include "db/table_library/ndx_index.h"

namespace tessary::dbase {

// Implemented beside each format.
OpenedTable open_table_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path);
OpenedTable create_table_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path,
                              std::span<const FieldDefinition> fields);
OpenedIndex open_index_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path);
OpenedIndex create_index_file(const std::shared_ptr<LibraryState>& state, const std::filesystem::path& path,
                              const IndexDefinition& index_definition);

Date LibraryState::current_date() const {
  if (today) return today();
  std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

TableLibrary::TableLibrary(int open_file_limit) : state_(std::make_shared<LibraryState>()) {
  state_->open_file_limit = open_file_limit;
}

TableLibrary::~TableLibrary() = default;

Status TableLibrary::status() const { return state_->status; }

void TableLibrary::reset_status() { state_->status = Status::ok; }

OpenedTable TableLibrary::open_table(const std::filesystem::path& path) {
  if (state_->failed()) return {state_->status, nullptr};
  OpenedTable opened = open_table_file(state_, path);
  state_->record(opened.status);
  return opened;
}

OpenedTable TableLibrary::create_table(const std::filesystem::path& path, std::span<const FieldDefinition> fields) {
  if (state_->failed()) return {state_->status, nullptr};
  OpenedTable created = create_table_file(state_, path, fields);
  state_->record(created.status);
  return created;
}

OpenedIndex TableLibrary::open_index(const std::filesystem::path& path) {
  if (state_->failed()) return {state_->status, nullptr};
  OpenedIndex opened = open_index_file(state_, path);
  state_->record(opened.status);
  return opened;
}

OpenedIndex TableLibrary::create_index(const std::filesystem::path& path, const IndexDefinition& index_definition) {
  if (state_->failed()) return {state_->status, nullptr};
  OpenedIndex created = create_index_file(state_, path, index_definition);
  state_->record(created.status);
  return created;
}

void TableLibrary::close_all() {
  // close() unregisters each file, so work on a copy.
  std::vector<OpenFile*> files = state_->open_files;
  for (OpenFile* file : files) file->close();
}

void TableLibrary::set_today(std::function<Date()> today) { state_->today = std::move(today); }


int TableLibrary::open_file_count() const { return static_cast<int>(state_->open_files.size()); }

}  // namespace tessary::dbase
