#include "shell/ui_toolkit/two_line_edit.h"

namespace tessary::tk {

void TwoLineEdit::set_line_length(int length) {
  lines_[0].set_length(length);
  lines_[1].set_length(length);
}

void TwoLineEdit::set_active_line(int index) {
  active_ = index == 1 ? 1 : 0;
  lines_[active_].place_cursor_at_end();
}

bool TwoLineEdit::handle_key(const Event& event) {
  if (event.is_key(Key::down) || (event.is_key(Key::enter) && active_ == 0)) {
    if (active_ == 1) return false;
    const int column = lines_[0].cursor();
    active_ = 1;
    lines_[1].place_cursor(column);
    return true;
  }
  if (event.is_key(Key::up)) {
    if (active_ == 0) return false;
    const int column = lines_[1].cursor();
    active_ = 0;
    lines_[0].place_cursor(column);
    return true;
  }
  return lines_[active_].handle_key(event);
}

gfx::Rect TwoLineEdit::line_box(const gfx::Rect& box, int index, int char_height) const {
  const int half = box.height() / 2;
  const int line_height = std::max(char_height + 2, half);
  const int top = box.top + index * (box.height() - line_height);
  return gfx::Rect{box.left, top, box.right, top + line_height};
}

void TwoLineEdit::click(const Painter& painter, const gfx::Rect& box, gfx::Point point) {
  const gfx::Rect second = line_box(box, 1, painter.char_height());
  active_ = point.y >= second.top ? 1 : 0;
  lines_[active_].click(painter, line_box(box, active_, painter.char_height()), point);
}

void TwoLineEdit::paint(Painter& painter, const gfx::Rect& box, bool focused, Editing editing) {
  for (int index = 0; index < 2; ++index) {
    lines_[index].paint(painter, line_box(box, index, painter.char_height()),
                        focused && index == active_, editing);
  }
}

}  // namespace tessary::tk
