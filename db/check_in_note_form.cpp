#include "db/check_in_note_form.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tessary::db {

namespace {
constexpr int kWidthPx = 513;
constexpr int kHeightPx = 255;
constexpr int kLineLength = 50;
constexpr int kPromptGapPx = 4;
constexpr gfx::Rect kNoteBox{43, 146, 446, 183};
constexpr gfx::Rect kOkBox{89, 216, 145, 236};
constexpr gfx::Rect kCancelBox{271, 216, 327, 236};
}  // namespace

NoteDialogResult CheckInNoteForm::run(std::string_view prompt, std::string& first_line,
                                      std::string& second_line) {
  tk::Form form("Drawing Check-In", kWidthPx, kHeightPx);
  // The prompt is the edit's label. A form label is one line, so its lines
  // stand as texts above the edit, the last one just over it.
  const int note = form.add_two_line_edit("", kNoteBox, kLineLength);
  std::vector<std::string_view> prompt_lines;
  for (std::size_t start = 0; start <= prompt.size();) {
    const std::size_t end = std::min(prompt.find('\n', start), prompt.size());
    prompt_lines.push_back(prompt.substr(start, end - start));
    start = end + 1;
  }
  const int pitch = toolkit_.tk_font_height() + kPromptGapPx;
  int top = kNoteBox.top - kPromptGapPx - pitch * static_cast<int>(prompt_lines.size());
  for (std::string_view line : prompt_lines) {
    form.add_text(std::string(line), {kNoteBox.left, top});
    top += pitch;
  }
  const int ok = form.add_button("OK", kOkBox, 'O');
  form.add_button("Cancel", kCancelBox, 'C');
  form.set_line(note, 0, first_line);
  form.set_line(note, 1, second_line);
  form.set_focus(note);

  toolkit_.tk_box_open(form, tk::kCentred, tk::kCentred);
  const int ended_by = toolkit_.tk_run_form(form);
  toolkit_.tk_box_close(form);
  if (ended_by != ok) return NoteDialogResult::cancel;
  first_line = form.line(note, 0);
  second_line = form.line(note, 1);
  return NoteDialogResult::ok;
}

}  // namespace tessary::db
