// What the drawing database needs from the windows above it. The application
// wires these to the toolkit at start-up; tests give their own.
#pragma once

#include <string>
#include <string_view>

namespace tessary::db {

// Message boxes of the usual convention: centred, one " Okay " button.
class StoreMessages {
 public:
  virtual ~StoreMessages() = default;
  virtual void show_message(std::string_view title, std::string_view text) = 0;
};

enum class NoteDialogResult : int { ok = 1, cancel = 2 };

// The "Drawing Check-In" note dialog: a two-line edit of 2 x 50 characters
// under `prompt`, with OK and Cancel. The lines are edited in place.
class CheckInNoteDialog {
 public:
  virtual ~CheckInNoteDialog() = default;
  virtual NoteDialogResult run(std::string_view prompt, std::string& first_line,
                               std::string& second_line) = 0;
};

// Told when a check-in changed the current record's notes, so that the
// Record window draws its values again.
class RecordDisplay {
 public:
  virtual ~RecordDisplay() = default;
  virtual void mark_out_of_date() = 0;
};

}  // namespace tessary::db
