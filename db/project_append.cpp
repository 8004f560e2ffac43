#include "db/project_append.h"

#include "db/drawing_record.h"
#include "db/layouts/table_layouts.h"

namespace tessary::db {

void put_project_fields(dbase::Table& table, const ProjectRecord& project) {
  table.clear_write_buffer();
  table.put_field(db::project_field::name, project.name);
  table.put_field(db::project_field::drive, project.drive);
  for (std::size_t level = 0; level < kProjectLevelCount; ++level) {
    table.put_field(project_description_field(level), project.descriptions[level]);
    table.put_field(project_directory_field(level), project.directories[level]);
  }
}

dbase::WriteResult append_project(RecordStore& store, const ProjectRecord& project) {
  ProjectRecord padded = project;
  padded.name = pad_to_width(project.name, kProjectNameWidth);
  dbase::Table& table = *store.project_table();
  put_project_fields(table, padded);
  const dbase::WriteResult written = table.write_row(0, dbase::WriteMode::append);
  if (written.status == dbase::Status::ok) store.forget_missing_project();
  return written;
}

}  // namespace tessary::db
