// A list box: a box with a title, a column of rows that scrolls over the
// items, an optional entry line and a row of buttons. Up, Down, PgUp, PgDn,
// Home and End move the highlight; Enter presses the first button, Escape the
// second; a hot key (Alt+letter, or the letter alone when the entry line
// cannot be edited) presses its button; a click on a row highlights it, a
// second click on the highlighted row presses the first button.
// A marked list also has a mark column ("+" marked, blank not) that Space or
// a click in the column toggles.
//
// Results: rows + 2 for the first button, rows + 3 for the second, ...
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shell/ui_toolkit/box.h"
#include "shell/ui_toolkit/edit_field.h"

namespace tessary::tk {

// How a list run ended: `button` is the index of the button that ended it
// (0 the first, " Okay " by default; Enter and a double click on the
// highlighted row are the first, Escape the second), -1 when none did;
// `code` is the toolkit's number for it, rows + 2 + button, as the
// transcript records it.
struct ListEnd {
  int button = -1;
  int code = -1;
};

class Input;

// Item of a marked list: its text and its mark ('+' or ' ').
struct MarkedItem {
  std::string text;
  char mark = ' ';
};

inline constexpr int kStandardButtons = -1;
inline constexpr int kDefaultButtonWidth = -1;  // 8 characters

class ListBox : public Box {
 public:
  // `buttons` empty: the standard " Okay " and "Cancel". `button_width_chars`
  // -1: 8. `entry_width_chars` 0: no entry line.
  ListBox(std::string title, int rows, std::vector<BoxButton> buttons, int item_width_chars,
          int button_width_chars, int entry_width_chars, Editing entry_editing);

  int rows() const { return rows_; }
  int item_width_chars() const { return item_width_chars_; }
  bool has_entry_line() const { return entry_width_chars_ > 0; }
  // The entry line's text after a run (the highlighted item, or what the
  // user typed into an editable entry line).
  const std::string& entry_text() const { return entry_.text(); }
  // A marked list shows a mark column left of the rows; run_marked turns it on.
  void set_mark_column(bool shown);
  bool has_mark_column() const { return marked_; }
  // Row `row` (0 = top visible row) on screen, while open; a marked list's
  // mark stands in its first two character cells.
  gfx::Rect row_rect(int row) const;

  // Runs the open list over the first `count` items. `first_visible` and
  // `selected` give the start and receive the end; both are kept inside the
  // items.
  int run(Input& input, std::span<const std::string> items, int count, int& first_visible,
          int& selected);
  // The same with a mark column; the marks are toggled in `items`.
  int run_marked(Input& input, std::span<MarkedItem> items, int count, int& first_visible,
                 int& selected);

 protected:
  gfx::Point content_size(const Painter& painter) const override;
  void paint_body() override;

 private:
  int run_rows(Input& input, int count, int& first_visible, int& selected);
  void paint_rows();
  void paint_row(int row);
  gfx::Rect rows_rect() const;
  gfx::Rect entry_rect() const;
  int mark_column_px() const;
  void update_entry_from_selection();
  void keep_in_range(int count);

  int rows_ = 0;
  int item_width_chars_ = 0;
  int entry_width_chars_ = 0;
  Editing entry_editing_ = Editing::shown_only;
  EditField entry_;
  // The entry shows the highlighted item: the first character typed
  // replaces it instead of being added to it.
  bool entry_from_selection_ = false;

  // The items of the current run.
  std::span<const std::string> items_;
  std::span<MarkedItem> marked_items_;
  bool marked_ = false;
  int count_ = 0;
  int first_visible_ = 0;
  int selected_ = 0;
};

}  // namespace tessary::tk
