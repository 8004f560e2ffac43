// A one-line text editor over a text of at most `length` characters, drawn
// in a box of the form: typing inserts at the cursor (a trailing blank gives
// way when the text is full, so blank-padded record fields can be edited),
// Backspace and Delete remove, Home, End, Left and Right move, Ctrl+Y
// empties the text. The text scrolls when the box is narrower than it.
#pragma once

#include <string>
#include <string_view>

#include "shell/ui_toolkit/event/event.h"
#include "shell/ui_toolkit/painter.h"

namespace tessary::tk {

enum class Editing {
  editable,
  shown_only,
};

class EditField {
 public:
  explicit EditField(int length = 0) : length_(length < 0 ? 0 : length) {}

  int length() const { return length_; }
  void set_length(int length);
  const std::string& text() const { return text_; }
  // Takes the text up to its terminator, cut to the length.
  void set_text(std::string_view text);
  int cursor() const { return cursor_; }
  // The cursor goes after the last character that is not a blank.
  void place_cursor_at_end();
  void place_cursor(int position);

  // True when the key was an editing key and was used.
  bool handle_key(const Event& event);
  // Puts the cursor at the character under `point` inside `box`.
  void click(const Painter& painter, const gfx::Rect& box, gfx::Point point);

  void paint(Painter& painter, const gfx::Rect& box, bool focused, Editing editing);

 private:
  // Where the text stands in a box: a field whose whole length fits (the
  // record and project forms size their boxes to exactly that) shows every
  // character without scrolling; a narrower box keeps the 2-pixel inset and
  // scrolls to the cursor.
  struct TextPlacement {
    int left_px = 0;
    int visible_chars = 1;
    bool whole_length_fits = false;
  };
  TextPlacement place_text(const gfx::Rect& box, int char_width) const;
  void keep_cursor_visible(const TextPlacement& placement);
  bool insert(char character);

  int length_ = 0;
  std::string text_;
  int cursor_ = 0;
  int scroll_ = 0;
};

}  // namespace tessary::tk
