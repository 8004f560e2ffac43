// The record edit dialog: changes the current drawing record (modify mode)
// or creates a new one under a specific project (new mode), through the
// record form over a working copy. Modal; the store changes only on OK.
#pragma once

#include <functional>

#include "db/drawing_record.h"
#include "db/project_store.h"
#include "db/record_form.h"
#include "db/record_store.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::db {

class RecordEditDialog {
 public:
  // Every reference must outlive the dialog.
  RecordEditDialog(RecordStore& store, ProjectStore& projects, tk::Toolkit& toolkit)
      : store_(store), projects_(projects), toolkit_(toolkit) {}
  RecordEditDialog(const RecordEditDialog&) = delete;
  RecordEditDialog& operator=(const RecordEditDialog&) = delete;

  // Makes the Record window the current window again when the dialog ends.
  void set_return_to_record_window(std::function<void()> action) {
    return_to_record_window_ = std::move(action);
  }

  // Runs the dialog. Modify: OK stores the working copy into the current
  // record's row. New: a project is chosen first ("-ALL-" is refused), and
  // OK inserts the working copy as a new record, unless one with the same
  // project and drawing name exists.
  void edit_record(RecordFormMode mode);

 private:
  // Select project until a specific project is selected; false when the
  // list was cancelled or there are no projects.
  bool choose_project();
  // Fill: the record on display as a template, keeping the typed drawing
  // name and the project, with a total time of 0.
  void fill(tk::Form& form, DrawingRecord& working);
  // OK: the name check, upper case, then update or insert.
  void store(RecordFormMode mode, DrawingRecord& working);
  bool is_duplicate(const DrawingRecord& working);
  void return_to_record_window();

  RecordStore& store_;
  ProjectStore& projects_;
  tk::Toolkit& toolkit_;
  std::function<void()> return_to_record_window_;
};

}  // namespace tessary::db
