#include "tools/da_ruve/project_directories.h"

#include "db/layouts/table_layouts.h"
#include "tools/da_ruve/drawing_database.h"

namespace tessary::da_ruve {

bool read_projects(dbase::Table& table, std::map<std::string, shell::ProjectDirectory>& projects,
                   std::string& error) {
  const auto count = table.record_count();
  if (count.status != dbase::Status::ok) {
    error = table.path().string() + ": " + status_text(count.status);
    return false;
  }
  for (std::int32_t record = 1; record <= count.count; ++record) {
    const dbase::Status status = table.read_row(record);
    if (status == dbase::Status::deleted) continue;
    if (status != dbase::Status::ok) {
      error = table.path().string() + " row " + std::to_string(record) + ": " + status_text(status);
      return false;
    }
    shell::ProjectDirectory directory;
    directory.drive = std::string(table.field_view(db::project_field::drive));
    for (int level = 0; level < 6; ++level) {
      directory.directories[static_cast<std::size_t>(level)] =
          std::string(table.field_view(db::project_field::directory_1 + 2 * level));
    }
    projects.emplace(std::string(table.field_view(db::project_field::name)), std::move(directory));
  }
  return true;
}

}  // namespace tessary::da_ruve
