#include "db/check_in_note_form.h"

#include <gtest/gtest.h>

#include "shell/ui_toolkit/toolkit_fixture.h"

namespace tessary::db {
namespace {

struct NoteCase {
  const char* what;
  const char* script;
  NoteDialogResult result;
  const char* first_line;
  const char* second_line;
};

TEST(CheckInNoteForm, OkTakesTheEditedLinesCancelAndEscapeKeepThem) {
  const NoteCase cases[] = {
      {"OK", "key End\ntype  done\nkey Down\ntype more\nkey Tab\nkey Enter\n", NoteDialogResult::ok,
       "Old note done", "more"},
      {"Cancel", "type xyz\nkey Tab\nkey Tab\nkey Enter\n", NoteDialogResult::cancel, "Old note", ""},
      {"Escape", "type xyz\nkey Escape\n", NoteDialogResult::cancel, "Old note", ""},
  };
  for (const NoteCase& c : cases) {
    auto toolkit = tk::testing::headless(c.script);
    CheckInNoteForm form(*toolkit);
    std::string first_line = "Old note";
    std::string second_line;
    EXPECT_EQ(form.run("Enter note for drawing\nDM-100  ", first_line, second_line), c.result)
        << c.what;
    EXPECT_EQ(first_line, c.first_line) << c.what;
    EXPECT_EQ(second_line, c.second_line) << c.what;
    const std::string line = tk::testing::last_line(*toolkit, "form");
    EXPECT_EQ(line.rfind("form\tDrawing Check-In\t", 0), 0u) << line;
  }
}

}  // namespace
}  // namespace tessary::db
