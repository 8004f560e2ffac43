// A form: a box holding controls at fixed places (edit fields, two-line
// edits, buttons, check boxes and choice fields) and fixed texts. Tab and
// Shift+Tab move between controls, Enter moves on from a field and presses a
// button, Alt+hot key presses a button, toggles a check box or puts the
// cursor into a field (any control with a hot key), Escape cancels;
// a click goes to a control and presses a button. Running it returns the
// index of the control that ended it, -1 when cancelled.
//
// Control boxes are relative to the form's top-left corner; labels stand
// left of their box, or above it when there is no room on the left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/ui_toolkit/box.h"
#include "shell/ui_toolkit/check_box.h"
#include "shell/ui_toolkit/choice_field.h"
#include "shell/ui_toolkit/edit_field.h"
#include "shell/ui_toolkit/menu.h"
#include "shell/ui_toolkit/two_line_edit.h"

namespace tessary::tk {

class Input;

enum class ControlKind {
  edit,
  two_line_edit,
  button,
  check_box,
  choice,
};

struct FormControl {
  ControlKind kind = ControlKind::edit;
  std::string label;
  gfx::Rect box{};  // relative to the form
  char hot_key = 0;  // upper case; shown underlined in the label
  Editing editing = Editing::editable;
  Selectable selectable = Selectable::yes;  // buttons and check boxes
  EditField edit;
  TwoLineEdit two_line;
  CheckBox check;
  ChoiceField choice;
};

class Form : public Box {
 public:
  // The box grows to hold every control when they reach beyond this size.
  Form(std::string title, int width_px, int height_px);

  // Each returns the new control's index; indexes count controls only.
  int add_edit(std::string label, gfx::Rect box, int length, Editing editing = Editing::editable);
  int add_two_line_edit(std::string label, gfx::Rect box, int line_length,
                        Editing editing = Editing::editable);
  int add_button(std::string text, gfx::Rect box, char hot_key = 0);
  int add_check_box(std::string label, gfx::Rect box, bool checked = false, char hot_key = 0);
  int add_choice(std::string label, gfx::Rect box, std::vector<std::string> choices,
                 int index = 0);
  // A fixed text (a heading) at a point relative to the form; not a control.
  void add_text(std::string text, gfx::Point origin);

  int count() const { return static_cast<int>(controls_.size()); }
  FormControl& control(int index) { return controls_.at(index); }
  const FormControl& control(int index) const { return controls_.at(index); }

  // Edit fields: the text; two-line edits: set_line / line.
  void set_text(int index, std::string_view text);
  const std::string& text(int index) const;
  void set_line(int index, int line, std::string_view text);
  const std::string& line(int index, int line) const;
  void set_checked(int index, bool checked) { controls_.at(index).check.set_checked(checked); }
  bool checked(int index) const { return controls_.at(index).check.checked(); }
  void set_choice(int index, int choice) { controls_.at(index).choice.set_index(choice); }
  int choice(int index) const { return controls_.at(index).choice.index(); }
  void set_label(int index, std::string_view label) { controls_.at(index).label = std::string(label); }
  void set_editing(int index, Editing editing) { controls_.at(index).editing = editing; }
  void set_selectable(int index, Selectable selectable) {
    controls_.at(index).selectable = selectable;
  }
  // The control that has the cursor when the form runs next.
  void set_focus(int index);
  int focus() const { return focus_; }

  // The form's final texts, one per control (what the transcript records):
  // edit texts, two-line edits as "line 1\nline 2", button texts, "[X]" or
  // "[ ]", the chosen text.
  std::vector<std::string> field_texts() const;

  // Runs the open form until a button ends it (its index) or the user
  // cancels (-1). Presents the screen before each wait for input.
  int run(Input& input);

 protected:
  gfx::Point content_size(const Painter& painter) const override;
  void paint_body() override;

 private:
  // Appends a control of `kind` with its label and box; the caller sets the rest.
  FormControl& add_control(ControlKind kind, std::string label, gfx::Rect box);

  struct FixedText {
    std::string text;
    gfx::Point origin;
  };

  gfx::Rect screen_box(int index) const;
  bool can_focus(int index) const;
  void move_focus(int step);
  void paint_control(int index);
  int control_at(gfx::Point point) const;
  // The control whose hot key is `key` (any kind of control), -1 for none.
  int control_for_hot_key(char key) const;
  // Moves the focus to control `index` and repaints the two controls.
  void focus_on(int index);
  // Enter on, a click of or the hot key of control `index`: a button ends
  // the form (its index), a check box toggles, a field takes the focus;
  // -1 unless the form ends.
  int activate(int index);
  // A key on the focused button or check box: Space presses it (Enter too on
  // a button), the arrows and Enter move the focus, a hot key activates its
  // control. The index of the control that ends the form, or -1.
  int handle_pressable_key(const Event& event);

  std::vector<FormControl> controls_;
  std::vector<FixedText> texts_;
  int focus_ = -1;
};

}  // namespace tessary::tk
