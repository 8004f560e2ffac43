// What a window that keeps a drawing record of its own answers about it.
#pragma once

#include "db/drawing_record.h"
#include "shell/window_slots.h"

namespace tessary::db {

// The window records of the FV window and the drawing windows, kept by the
// windows that show them: each window's own copy of the record it was
// opened from. A drawing window that has been closed still answers with the
// record its slot last held.
class WindowRecordSource {
 public:
  virtual ~WindowRecordSource() = default;
  // The record behind source `source` (fv, drawing1..drawing3), or nullptr
  // when that window keeps none.
  virtual const DrawingRecord* window_record(shell::SourceTitle source) const = 0;
};

}  // namespace tessary::db
