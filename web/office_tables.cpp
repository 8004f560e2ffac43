#include "web/office_tables.h"

#include "db/layouts/table_layouts.h"
#include "db/table_layout_check.h"

namespace tessary::web {
namespace {

std::string status_word(dbase::Status status) {
  return "status " + std::to_string(dbase::to_int(status)) + " (" + std::string(dbase::describe(status)) + ")";
}

}  // namespace

std::unique_ptr<OfficeTables> OfficeTables::open(const std::filesystem::path& name, std::string& error) {
  std::unique_ptr<OfficeTables> tables(new OfficeTables(name));
  auto open_table = [&](std::string_view extension, std::span<const dbase::FieldDefinition> layout,
                        std::unique_ptr<dbase::Table>& into) {
    const std::filesystem::path path = db::database_file(name, extension);
    dbase::OpenedTable opened = tables->library_.open_table(path);
    if (opened.status != dbase::Status::ok) {
      error = path.string() + ": cannot be opened, " + status_word(opened.status);
      if (opened.status == dbase::Status::bad_field_definition) error += ": " + db::field_definition_problem(path);
      return false;
    }
    const std::string difference = db::layout_difference(opened.table->fields(), layout);
    if (!difference.empty()) {
      error = path.string() + ": not a table of this layout: " + difference;
      return false;
    }
    into = std::move(opened.table);
    return true;
  };
  if (!open_table(db::drawing_table_extension, db::drawing_table_layout(), tables->drawings_)) return nullptr;
  const std::filesystem::path index_path = db::database_file(name, db::drawing_index_extension);
  dbase::OpenedIndex index = tables->library_.open_index(index_path);
  if (index.status != dbase::Status::ok) {
    error = index_path.string() + ": cannot be opened, " + status_word(index.status);
    return nullptr;
  }
  const std::string index_difference = db::drawing_index_difference(*index.index, tables->drawings_->fields());
  if (!index_difference.empty()) {
    error = index_path.string() + ": " + index_difference;
    return nullptr;
  }
  tables->index_ = std::move(index.index);
  if (!open_table(db::project_table_extension, db::project_table_layout(), tables->projects_)) return nullptr;
  return tables;
}

dbase::Table* OfficeTables::time_log() {
  if (time_log_) return time_log_.get();
  const std::filesystem::path path = db::database_file(name_, db::time_log_extension);
  std::error_code missing;
  if (!std::filesystem::is_regular_file(path, missing)) return nullptr;
  dbase::OpenedTable opened = library_.open_table(path);
  if (opened.status != dbase::Status::ok) {
    library_.reset_status();
    return nullptr;
  }
  if (!db::layout_difference(opened.table->fields(), db::time_log_layout()).empty()) return nullptr;
  time_log_ = std::move(opened.table);
  return time_log_.get();
}

}  // namespace tessary::web
