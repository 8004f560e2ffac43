// The record edit form: 598 x 453 pixels, fifteen items in a fixed order,
// over a working copy of a drawing record whose description and notes are
// edited as two lines of 50 characters each.
#pragma once

#include <memory>
#include <string>

#include "db/drawing_record.h"
#include "db/field_labels.h"
#include "shell/ui_toolkit/form.h"

namespace tessary::db {

// Item indexes of the form.
enum class RecordFormItem : int {
  description = 0,
  notes = 1,
  drawing_name = 2,
  project = 3,
  lookup_name = 4,
  general_first = 5,  // general fields 1 to 6 are items 5 to 10
  ok = 11,
  fill = 12,
  cancel = 13,
  path = 14,
};

inline constexpr int kRecordFormX = 20;
inline constexpr int kRecordFormY = 20;
inline constexpr int kRecordLineLength = 50;
// The path item shows and edits the first 64 characters of the path field.
inline constexpr int kRecordFormPathLength = 64;

enum class RecordFormMode {
  modify,      // "Modify Record": the drawing name is shown only
  new_record,  // "New Record": the drawing name is editable
};

// The form with its items; the labels of items 5 to 10 are `labels` 5 to 10.
std::unique_ptr<tk::Form> make_record_form(RecordFormMode mode, const FieldLabels& labels);

// Fills the items from `record`: the single-line fields, and the description
// and notes split into their two lines.
void fill_record_form(tk::Form& form, const DrawingRecord& record);

// The items' texts back into `record` (times and record number untouched):
// fields padded to their widths, description and notes each line 1 padded
// to 50 followed by line 2 padded to 50. `stored_path` is the path the
// record held: the form shows only its first 64 characters, so when those
// are unchanged the rest is kept.
void read_record_form(const tk::Form& form, const std::string& stored_path,
                      DrawingRecord& record);

}  // namespace tessary::db
