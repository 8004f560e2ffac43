// Two edit lines of the same length under one label (descriptions and notes
// are edited as two lines of 50 characters). Up and Down, and Enter on the
// first line, move between the lines.
#pragma once

#include <array>
#include <string_view>

#include "shell/ui_toolkit/edit_field.h"

namespace tessary::tk {

class TwoLineEdit {
 public:
  explicit TwoLineEdit(int line_length = 0) : lines_{EditField(line_length), EditField(line_length)} {}

  int line_length() const { return lines_[0].length(); }
  void set_line_length(int length);
  const std::string& line(int index) const { return lines_.at(index).text(); }
  void set_line(int index, std::string_view text) { lines_.at(index).set_text(text); }
  int active_line() const { return active_; }
  void set_active_line(int index);

  // True when the key was used; Enter on the second line and Up on the first
  // are not (they leave the control).
  bool handle_key(const Event& event);
  void click(const Painter& painter, const gfx::Rect& box, gfx::Point point);
  void paint(Painter& painter, const gfx::Rect& box, bool focused, Editing editing);

 private:
  gfx::Rect line_box(const gfx::Rect& box, int index, int char_height) const;

  std::array<EditField, 2> lines_;
  int active_ = 0;
};

}  // namespace tessary::tk
