// Project lookup by name: the current project follows the project of every
// record read. The project table has no index; its rows are read from the
// first, deleted rows included.
#include <cstdio>

#include "db/record_store.h"
#include "db/layouts/table_layouts.h"
#include "platform/dos_path.h"
#include "shell/message_texts.h"

namespace tessary::db {

namespace {
using dbase::Status;

void clear_project(ProjectRecord& project) {
  project.name.clear();
  project.drive.clear();
  for (std::string& text : project.descriptions) text.clear();
  for (std::string& text : project.directories) text.clear();
}
}  // namespace

void RecordStore::look_up_project(std::string_view name) {
  ProjectRecord& current = projects_.current;
  if (platform::equal_ignoring_ascii_case(current.name, name)) return;
  // A project found missing a moment ago is not looked for again at every
  // record of it (a search reads them all); see forget_missing_project.
  if (!missing_project_.empty() && missing_project_ == name) return;

  current.name.clear();
  const dbase::CountResult rows = project_table_->record_count();
  if (rows.status != Status::ok) stop(rows.status, DatabaseContext::project_record_read);
  for (std::int32_t row = 1; row <= rows.count; ++row) {
    const Status read = project_table_->read_row(row);
    if (read != Status::ok && read != Status::deleted) stop(read, DatabaseContext::project_record_read);
    const Status got = project_table_->get_field(db::project_field::name, current.name);
    if (got != Status::ok) stop(got, DatabaseContext::project_record_read);
    if (!platform::equal_ignoring_ascii_case(current.name, name)) continue;

    project_table_->get_field(db::project_field::drive, current.drive);
    for (std::size_t level = 0; level < kProjectLevelCount; ++level) {
      project_table_->get_field(project_description_field(level), current.descriptions[level]);
      project_table_->get_field(project_directory_field(level), current.directories[level]);
    }
    missing_project_.clear();
    return;
  }

  // No row carries the name (the project was renamed or lost): say so, leave
  // the current project without a name, and go on so that the drawing stays
  // viewable.
  clear_project(current);
  missing_project_ = std::string(name);
  char text[96];
  const std::string shown(name);
  std::snprintf(text, sizeof text, "%s not found in project database", shown.c_str());
  messages_.show_message(shell::message_lookup(shell::MessageText::warning_title), text);
}

}  // namespace tessary::db
