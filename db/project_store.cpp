#include "db/project_store.h"

#include <cstdio>
#include <new>

#include "db/drawing_record.h"
#include "db/locked_row.h"
#include "db/project_append.h"
#include "db/project_form.h"
#include "db/layouts/table_layouts.h"
#include "platform/dos_path.h"
#include "shell/message_texts.h"

namespace tessary::db {

namespace {
using dbase::Status;

constexpr char kListTitle[] = "Select project...";
constexpr char kNewEntry[] = "-NEW-    | Create a new project.";
constexpr char kNoProjectsPrompt[] = "Enter project name or -ALL-";
constexpr int kListRows = 10;
constexpr int kListItemWidth = 42;
constexpr std::size_t kListedDescriptionLength = 30;
// An entry's text and its terminator, as the list keeps them.
constexpr std::size_t kEntryBytes = 42;

constexpr int kProjectNameLength = static_cast<int>(kProjectNameWidth);

std::string_view warning_title() { return shell::message_lookup(shell::MessageText::warning_title); }
std::string_view error_title() { return shell::message_lookup(shell::MessageText::error_title); }
}  // namespace

std::string project_list_entry(std::string_view name, std::string_view first_description) {
  return pad_to_width(name, kProjectNameWidth) + " | " +
         std::string(first_description.substr(0, kListedDescriptionLength));
}

bool same_project_name(std::string_view first, std::string_view second) {
  return platform::equal_ignoring_ascii_case(pad_to_width(first, kProjectNameWidth),
                                             pad_to_width(second, kProjectNameWidth));
}

std::vector<ProjectStore::ListedProject> ProjectStore::gather_projects() {
  dbase::Table& table = *store_.project_table();
  const dbase::CountResult rows = table.record_count();
  if (rows.status != Status::ok) store_.stop(rows.status, DatabaseContext::project_record_read);

  std::vector<ListedProject> listed;
  std::size_t memory_left = list_memory_bytes_;
  for (std::int32_t row = 1; row <= rows.count && listed.size() < kMaxListedProjects; ++row) {
    const Status read = table.read_row(row);
    if (read == Status::deleted) continue;
    if (read != Status::ok) store_.stop(read, DatabaseContext::project_record_read);
    std::string name;
    std::string description;
    table.get_field(db::project_field::name, name);
    table.get_field(db::project_field::description_1, description);
    bool have_memory = memory_left >= kEntryBytes;
    if (have_memory) {
      try {
        listed.push_back({project_list_entry(name, description), row});
        memory_left -= kEntryBytes;
      } catch (const std::bad_alloc&) {
        have_memory = false;
      }
    }
    if (!have_memory) {
      store_.messages().show_message(warning_title(), "Not enough memory to display all projects.");
      break;
    }
  }
  return listed;
}

int ProjectStore::select_project() {
  std::vector<ListedProject> listed = gather_projects();
  ProjectState& projects = store_.projects();
  if (listed.empty()) {
    toolkit_.tk_prompt(tk::kCentred, tk::kCentred, kNoProjectsPrompt, projects.selected,
                       kProjectNameLength);
    return kSelectCancelled;
  }

  std::vector<std::string> entries;
  entries.reserve(listed.size() + 1);
  entries.emplace_back(kNewEntry);
  for (const ListedProject& project : listed) entries.push_back(project.entry);

  std::unique_ptr<tk::ListBox> list =
      toolkit_.tk_list_create(kListTitle, kListRows, {}, kListItemWidth, tk::kDefaultButtonWidth, 0);
  if (!list) return kSelectCancelled;
  int first_visible = 0;
  int selected = 1;
  const tk::ListEnd end = toolkit_.tk_list_run(*list, entries, static_cast<int>(entries.size()),
                                               first_visible, selected);
  toolkit_.tk_free(list);
  if (end.button == 1) return kSelectCancelled;  // Cancel
  if (selected <= 0) {
    project_insert();
    return kSelectNewProject;
  }
  return choose_listed(listed.at(static_cast<std::size_t>(selected - 1)));
}

int ProjectStore::choose_listed(const ListedProject& chosen) {
  ProjectState& projects = store_.projects();
  ProjectRecord& current = projects.current;
  projects.selected = chosen.entry.substr(0, kProjectNameWidth);

  current.record_number = chosen.record_number;
  dbase::Table& table = *store_.project_table();
  const Status read = table.read_row(chosen.record_number);
  if (read != Status::ok && read != Status::deleted) {
    store_.stop(read, DatabaseContext::project_record_read);
  }
  chosen_row_.assign(table.read_row_bytes());
  table.get_field(db::project_field::name, current.name);

  // Stand on the project's first drawing, or on the entry before its place
  // when it has none, so that Next and Previous start from there.
  const std::string name = pad_to_width(current.name, kProjectNameWidth);
  dbase::Index& index = *store_.drawing_index();
  const Status found = index.find_key(name, 0, dbase::FindMode::prefix);
  if (found != Status::ok && found != Status::not_found && found != Status::boundary) {
    store_.stop(found, DatabaseContext::project_index_set);
  }
  dbase::Table& drawings = *store_.drawing_table();
  const Status drawing_read = drawings.read_row(index.record_number());
  if (drawing_read != Status::ok && drawing_read != Status::deleted) {
    store_.stop(drawing_read, DatabaseContext::project_comparison);
  }
  std::string drawing_project;
  const Status got = drawings.get_field(db::drawing_field::project, drawing_project);
  if (got != Status::ok) store_.stop(got, DatabaseContext::project_comparison);
  const int result = same_project_name(drawing_project, name) ? kSelectWithDrawings
                                                               : kSelectWithoutDrawings;
  load_project_fields(current);
  return result;
}

void ProjectStore::load_project_fields(ProjectRecord& project) {
  dbase::Table& table = *store_.project_table();
  table.get_field(db::project_field::drive, project.drive);
  for (std::size_t level = 0; level < kProjectLevelCount; ++level) {
    table.get_field(project_description_field(level), project.descriptions[level]);
    table.get_field(project_directory_field(level), project.directories[level]);
  }
}

void ProjectStore::report_failure(const char* format, dbase::Status status) {
  // Said at once, and the library made usable again, rather than leaving the
  // next table operation to stop the program over a change that was lost.
  char text[64];
  std::snprintf(text, sizeof text, format, dbase::to_int(status));
  store_.messages().show_message(error_title(), text);
  store_.library()->reset_status();
}

int ProjectStore::project_insert() {
  if (store_.refuse_change()) return 0;
  ProjectState& projects = store_.projects();
  ProjectRecord edited = projects.current;
  ProjectFormResult ended_by = ProjectFormResult::none;
  do {
    ended_by = run_project_form(toolkit_, ProjectFormKind::insert, edited);
  } while (ended_by != ProjectFormResult::ok && ended_by != ProjectFormResult::cancel);
  if (ended_by == ProjectFormResult::cancel) return 0;

  edited.name = pad_to_width(edited.name, kProjectNameWidth);
  const dbase::WriteResult written = append_project(store_, edited);
  if (written.status != Status::ok) {
    report_failure("Project insert failed\nStatus = %d", written.status);
    return 0;
  }
  edited.record_number = written.record_number;
  projects.current = edited;
  projects.selected = edited.name;
  store_.go_to_project(edited.name);
  return 0;
}

void ProjectStore::project_update() {
  if (store_.refuse_change()) return;
  const int chosen = select_project();
  if (chosen != kSelectWithDrawings && chosen != kSelectWithoutDrawings) return;

  ProjectRecord edited = store_.projects().current;
  const ProjectFormResult ended_by = run_project_form(toolkit_, ProjectFormKind::update, edited);
  if (ended_by == ProjectFormResult::ok) store_updated(edited);
  if (ended_by == ProjectFormResult::remove) delete_project();
}

void ProjectStore::report_project_deleted() {
  store_.messages().show_message(warning_title(), shell::shared_database_text::kProjectDeleted);
  store_.open_and_position();
}

void ProjectStore::store_updated(ProjectRecord& edited) {
  ProjectState& projects = store_.projects();
  dbase::Table& table = *store_.project_table();
  edited.name = pad_to_width(edited.name, kProjectNameWidth);
  for (;;) {
    LockedRow row(table, edited.record_number);
    if (row.failed()) store_.stop(row.status(), DatabaseContext::project_update);
    if (row.deleted()) {
      row.release();
      report_project_deleted();
      return;
    }
    if (row.bytes() != chosen_row_) {
      std::string seen(row.bytes());
      row.release();
      char first_line[96];
      const std::string& shown = projects.current.name;
      std::snprintf(first_line, sizeof first_line, shell::shared_database_text::kProjectChanged,
                    shown.substr(0, shown.find(' ')).c_str());
      if (!store_.ask_overwrite(first_line)) {
        // The other station's project, as it stands now.
        if (table.read_row(edited.record_number) == Status::ok) {
          chosen_row_.assign(table.read_row_bytes());
          table.get_field(db::project_field::name, projects.current.name);
          load_project_fields(projects.current);
        }
        return;
      }
      chosen_row_ = std::move(seen);
      continue;
    }
    put_project_fields(table, edited);
    const dbase::WriteResult written = table.write_row(edited.record_number, dbase::WriteMode::overwrite);
    if (written.status != Status::ok) store_.stop(written.status, DatabaseContext::project_update);
    if (row.read_again() == Status::ok) chosen_row_.assign(row.bytes());
    break;
  }
  projects.current = edited;
  projects.selected = edited.name;
  store_.forget_missing_project();
  store_.go_to_project(edited.name);
}

void ProjectStore::delete_project() {
  // The drawings name the project as its row does; a name typed into the
  // form before Delete must not let a project with drawings go.
  ProjectState& projects = store_.projects();
  const std::int32_t row_number = projects.current.record_number;
  const std::string name = pad_to_width(projects.current.name, kProjectNameWidth);
  store_.go_to_project(name);
  if (same_project_name(store_.current_record().project, name)) {
    store_.messages().show_message(warning_title(),
                                   "Drawing records still exist for this project.\n"
                                   "Project not deleted");
    return;
  }
  LockedRow row(*store_.project_table(), row_number);
  if (row.deleted()) {
    row.release();
    report_project_deleted();
    return;
  }
  const Status marked = row.failed() ? row.status() : store_.project_table()->mark_deleted(row_number);
  row.release();
  if (dbase::is_failure(marked)) {
    report_failure("Project delete failed\nStatus = %d", marked);
    return;
  }
  store_.open_and_position();
}

}  // namespace tessary::db
