// The project store's dialogs: the project list "Select project...", and
// creating, changing and deleting projects with the project form. The
// current and the selected project live in the ProjectState that the
// drawing record store holds; the project table is the store's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "db/project_record.h"
#include "db/record_store.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::db {

// Results of select_project.
inline constexpr int kSelectCancelled = -1;        // cancelled, or no projects at all
inline constexpr int kSelectWithDrawings = 0;      // a project with drawing records
inline constexpr int kSelectNewProject = 2;        // "-NEW-": the project form ran
inline constexpr int kSelectWithoutDrawings = 3;   // a project without drawing records

// Entries of the project list after "-NEW-".
inline constexpr int kMaxListedProjects = 199;

// One list entry: the project name padded to 8, " | ", the first 30
// characters of the Dir 1 description.
std::string project_list_entry(std::string_view name, std::string_view first_description);

// The same project name: 8 characters each (blank-padded), ignoring case.
bool same_project_name(std::string_view first, std::string_view second);

class ProjectStore {
 public:
  // `store` (open while the dialogs run) and `toolkit` must outlive this.
  ProjectStore(RecordStore& store, tk::Toolkit& toolkit) : store_(store), toolkit_(toolkit) {}
  ProjectStore(const ProjectStore&) = delete;
  ProjectStore& operator=(const ProjectStore&) = delete;

  // The project list. A chosen project becomes the selected and the current
  // project, and the drawing index stands at its first drawing (the current
  // drawing record is not changed). With no live project rows the prompt
  // "Enter project name or -ALL-" edits the selected project instead.
  // kSelectCancelled, kSelectNewProject, kSelectWithDrawings or
  // kSelectWithoutDrawings.
  int select_project();

  // The form "Project Insert" over the current project; OK appends the
  // project (no uniqueness check), selects it and goes to its first drawing.
  // 0.
  int project_insert();

  // A project chosen in the list, then the form "Project Update": OK
  // rewrites its row (drawing records keep the name they carry), Delete
  // marks the row deleted unless drawing records still name the project.
  void project_update();

  // The memory the list entries may take, in bytes (the list is cut short
  // with a warning when it runs out). Unlimited unless a caller sets it.
  void set_list_memory_bytes(std::size_t bytes) { list_memory_bytes_ = bytes; }

 private:
  struct ListedProject {
    std::string entry;
    std::int32_t record_number = 0;
  };

  std::vector<ListedProject> gather_projects();
  int choose_listed(const ListedProject& chosen);
  // Fields 1 to 13 of the project table's read buffer into `project`.
  void load_project_fields(ProjectRecord& project);
  // An "Error:" box with the status, after which the program goes on.
  void report_failure(const char* format, dbase::Status status);
  // The form's OK in "Project Update": the row rewritten as it stands now
  // (see RecordStore::update_current_record for drawings).
  void store_updated(ProjectRecord& edited);
  // The form's Delete.
  void delete_project();
  void report_project_deleted();

  RecordStore& store_;
  tk::Toolkit& toolkit_;
  std::size_t list_memory_bytes_ = std::numeric_limits<std::size_t>::max();
  // The project row as read when it was chosen in the list, which the form
  // is filled from.
  std::string chosen_row_;
};

}  // namespace tessary::db
