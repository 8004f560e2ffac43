// The project form: one form for creating and for changing a project. It
// edits the current project's buffers (name, drive, and the DOS name and
// description of six directory levels) and ends with OK, Cancel or Delete.
#pragma once

#include "db/project_record.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::db {

// The form's ending buttons; any other value means the user cancelled
// (Escape) without pressing a button.
enum class ProjectFormResult : int { ok = 14, cancel = 15, remove = 16, none = -1 };

enum class ProjectFormKind {
  insert,  // "Project Insert": Delete cannot be chosen
  update,  // "Project Update"
};

// Shows the form centred, filled with `project`, runs it once and writes the
// edited texts back into `project` (each cut to its field width), whatever
// ended the form: callers pass a working copy and keep it on OK or Delete.
ProjectFormResult run_project_form(tk::Toolkit& toolkit, ProjectFormKind kind,
                                   ProjectRecord& project);

}  // namespace tessary::db
