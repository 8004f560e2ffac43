#include "shell/ui_toolkit/form.h"

#include <algorithm>

#include "shell/ui_toolkit/button.h"
#include "shell/ui_toolkit/input.h"

namespace tessary::tk {
namespace {

constexpr int kLabelGapPx = 6;
const std::string kNoText;

}  // namespace

Form::Form(std::string title, int width_px, int height_px)
    : Box(std::move(title), width_px, height_px) {}

FormControl& Form::add_control(ControlKind kind, std::string label, gfx::Rect box) {
  FormControl& control = controls_.emplace_back();
  control.kind = kind;
  control.label = std::move(label);
  control.box = box;
  return control;
}

int Form::add_edit(std::string label, gfx::Rect box, int length, Editing editing) {
  FormControl& control = add_control(ControlKind::edit, std::move(label), box);
  control.editing = editing;
  control.edit.set_length(length);
  return count() - 1;
}

int Form::add_two_line_edit(std::string label, gfx::Rect box, int line_length, Editing editing) {
  FormControl& control = add_control(ControlKind::two_line_edit, std::move(label), box);
  control.editing = editing;
  control.two_line.set_line_length(line_length);
  return count() - 1;
}

int Form::add_button(std::string text, gfx::Rect box, char hot_key) {
  const char key = effective_hot_key(text, hot_key);
  add_control(ControlKind::button, std::move(text), box).hot_key = key;
  return count() - 1;
}

int Form::add_check_box(std::string label, gfx::Rect box, bool checked, char hot_key) {
  const char key = effective_hot_key(label, hot_key);
  FormControl& control = add_control(ControlKind::check_box, std::move(label), box);
  control.hot_key = key;
  control.check.set_checked(checked);
  return count() - 1;
}

int Form::add_choice(std::string label, gfx::Rect box, std::vector<std::string> choices, int index) {
  FormControl& control = add_control(ControlKind::choice, std::move(label), box);
  control.choice.set_choices(std::move(choices));
  control.choice.set_index(index);
  return count() - 1;
}

void Form::add_text(std::string text, gfx::Point origin) {
  texts_.push_back(FixedText{std::move(text), origin});
}

void Form::set_text(int index, std::string_view text) {
  FormControl& control = controls_.at(index);
  if (control.kind == ControlKind::two_line_edit) {
    control.two_line.set_line(0, text);
  } else {
    control.edit.set_text(text);
  }
}

const std::string& Form::text(int index) const {
  const FormControl& control = controls_.at(index);
  switch (control.kind) {
    case ControlKind::edit: return control.edit.text();
    case ControlKind::two_line_edit: return control.two_line.line(0);
    case ControlKind::button: return control.label;
    case ControlKind::choice: return control.choice.text();
    case ControlKind::check_box: return kNoText;
  }
  return kNoText;
}

void Form::set_line(int index, int line, std::string_view text) {
  controls_.at(index).two_line.set_line(line, text);
}

const std::string& Form::line(int index, int line) const {
  return controls_.at(index).two_line.line(line);
}

void Form::set_focus(int index) {
  if (index >= 0 && index < count()) focus_ = index;
}

std::vector<std::string> Form::field_texts() const {
  std::vector<std::string> texts;
  for (const FormControl& control : controls_) {
    switch (control.kind) {
      case ControlKind::edit: texts.push_back(control.edit.text()); break;
      case ControlKind::two_line_edit:
        texts.push_back(control.two_line.line(0) + "\n" + control.two_line.line(1));
        break;
      case ControlKind::button: texts.push_back(control.label); break;
      case ControlKind::check_box: texts.push_back(control.check.state_text()); break;
      case ControlKind::choice: texts.push_back(control.choice.text()); break;
    }
  }
  return texts;
}

gfx::Point Form::content_size(const Painter& painter) const {
  gfx::Point size = Box::content_size(painter);
  for (const FormControl& control : controls_) {
    size.x = std::max(size.x, control.box.right + kMarginPx);
    size.y = std::max(size.y, control.box.bottom + kMarginPx);
  }
  for (const FixedText& text : texts_) {
    size.x = std::max(size.x, text.origin.x + painter.text_width(text.text) + kMarginPx);
    size.y = std::max(size.y, text.origin.y + painter.char_height() + kMarginPx);
  }
  return size;
}

gfx::Rect Form::screen_box(int index) const {
  const gfx::Rect& box = controls_.at(index).box;
  return gfx::Rect{rect().left + box.left, rect().top + box.top, rect().left + box.right,
                   rect().top + box.bottom};
}

bool Form::can_focus(int index) const {
  if (index < 0 || index >= count()) return false;
  const FormControl& control = controls_[index];
  switch (control.kind) {
    case ControlKind::edit:
    case ControlKind::two_line_edit: return control.editing == Editing::editable;
    case ControlKind::button:
    case ControlKind::check_box: return control.selectable == Selectable::yes;
    case ControlKind::choice: return !control.choice.choices().empty();
  }
  return false;
}

void Form::move_focus(int step) {
  if (count() == 0) return;
  const int old = focus_;
  int index = focus_;
  for (int tries = 0; tries < count(); ++tries) {
    index = (index + step + count()) % count();
    if (can_focus(index)) break;
  }
  if (!can_focus(index)) return;
  focus_ = index;
  FormControl& control = controls_[focus_];
  if (control.kind == ControlKind::edit) control.edit.place_cursor_at_end();
  if (control.kind == ControlKind::two_line_edit) control.two_line.set_active_line(step < 0 ? 1 : 0);
  if (old >= 0 && old < count()) paint_control(old);
  paint_control(focus_);
}

void Form::paint_body() {
  Painter& painter = *this->painter();
  const gfx::Rect body = body_rect();
  for (const FixedText& text : texts_) {
    painter.text({rect().left + text.origin.x, rect().top + text.origin.y}, text.text,
                 text_colour(), body);
  }
  for (int index = 0; index < count(); ++index) {
    const FormControl& control = controls_[index];
    if (control.label.empty() || control.kind == ControlKind::button ||
        control.kind == ControlKind::check_box) {
      continue;
    }
    const gfx::Rect box = screen_box(index);
    const int label_width = painter.text_width(control.label);
    int x = box.left - kLabelGapPx - label_width;
    int y = box.top + (std::min(box.height(), 20) - painter.char_height()) / 2;
    if (control.kind == ControlKind::two_line_edit || x < body.left + 2) {
      // No room on the left: the label stands above its box.
      x = box.left;
      y = box.top - painter.char_height() - 2;
    }
    painter.text_with_hot_key({x, y}, control.label, control.hot_key, text_colour(), painter.theme().hot_key_text,
                              body);
  }
  for (int index = 0; index < count(); ++index) paint_control(index);
}

void Form::paint_control(int index) {
  if (!is_open()) return;
  Painter& painter = *this->painter();
  FormControl& control = controls_.at(index);
  const gfx::Rect box = screen_box(index);
  const bool focused = index == focus_;
  switch (control.kind) {
    case ControlKind::edit: control.edit.paint(painter, box, focused, control.editing); break;
    case ControlKind::two_line_edit:
      control.two_line.paint(painter, box, focused, control.editing);
      break;
    case ControlKind::button: {
      const ButtonLook look = control.selectable == Selectable::no ? ButtonLook::unavailable
                              : focused                            ? ButtonLook::focused
                                                                   : ButtonLook::normal;
      tk::paint_button(painter, box, control.label, control.hot_key, look);
      break;
    }
    case ControlKind::check_box:
      control.check.paint(painter, box, control.label, control.hot_key, focused);
      break;
    case ControlKind::choice: control.choice.paint(painter, box, focused); break;
  }
}

int Form::control_at(gfx::Point point) const {
  for (int index = count() - 1; index >= 0; --index) {
    if (screen_box(index).contains(point)) return index;
  }
  return -1;
}

int Form::control_for_hot_key(char key) const {
  if (key == 0) return -1;
  for (int index = 0; index < count(); ++index) {
    if (controls_[index].hot_key == key && can_focus(index)) return index;
  }
  return -1;
}

void Form::focus_on(int index) {
  const int old = focus_;
  focus_ = index;
  if (old >= 0 && old != index && old < count()) paint_control(old);
  paint_control(index);
}

int Form::activate(int index) {
  if (!can_focus(index)) return -1;
  FormControl& control = controls_.at(index);
  switch (control.kind) {
    case ControlKind::button: return index;
    case ControlKind::check_box: control.check.toggle(); break;
    case ControlKind::edit: control.edit.place_cursor_at_end(); break;
    case ControlKind::two_line_edit: control.two_line.set_active_line(0); break;
    case ControlKind::choice: break;
  }
  focus_on(index);
  return -1;
}

int Form::handle_pressable_key(const Event& event) {
  const bool button = controls_[focus_].kind == ControlKind::button;
  if (event.is_character(' ') || (button && event.is_key(Key::enter))) return activate(focus_);
  if (event.is_key(Key::right) || event.is_key(Key::down) || event.is_key(Key::enter)) {
    move_focus(1);
    return -1;
  }
  if (event.is_key(Key::left) || event.is_key(Key::up)) {
    move_focus(-1);
    return -1;
  }
  const int index = control_for_hot_key(hot_key_of(event));
  return index >= 0 ? activate(index) : -1;
}

int Form::run(Input& input) {
  if (!can_focus(focus_)) {
    focus_ = -1;
    move_focus(1);
  } else {
    FormControl& control = controls_[focus_];
    if (control.kind == ControlKind::edit) control.edit.place_cursor_at_end();
    paint_control(focus_);
  }
  while (true) {
    const Event event = input.next();
    if (event.kind == EventKind::quit_request) return -1;
    if (event.kind == EventKind::mouse_down) {
      const int index = control_at(event.position);
      if (index < 0 || !can_focus(index)) continue;
      FormControl& control = controls_[index];
      if (control.kind == ControlKind::button || control.kind == ControlKind::check_box) {
        if (const int ended = activate(index); ended >= 0) return ended;
        continue;
      }
      const int old = focus_;
      focus_ = index;
      if (control.kind == ControlKind::edit) control.edit.click(*painter(), screen_box(index), event.position);
      if (control.kind == ControlKind::two_line_edit) {
        control.two_line.click(*painter(), screen_box(index), event.position);
      }
      if (control.kind == ControlKind::choice) {
        if (event.button == MouseButton::right) {
          control.choice.previous();
        } else {
          control.choice.next();
        }
      }
      if (old >= 0 && old != index) paint_control(old);
      paint_control(index);
      continue;
    }
    if (event.kind != EventKind::key) continue;
    if (event.is_key(Key::escape)) return -1;
    if (event.is_key(Key::tab)) {
      move_focus(1);
      continue;
    }
    if (event.is_key(Key::shift_tab)) {
      move_focus(-1);
      continue;
    }
    if (event.key == Key::alt_letter) {
      const int index = control_for_hot_key(hot_key_of(event));
      if (index >= 0) {
        const int ended = activate(index);
        if (ended >= 0) return ended;
      }
      continue;
    }
    if (focus_ < 0) continue;
    FormControl& control = controls_[focus_];
    switch (control.kind) {
      case ControlKind::edit:
        if (event.is_key(Key::enter) || event.is_key(Key::down)) {
          move_focus(1);
        } else if (event.is_key(Key::up)) {
          move_focus(-1);
        } else if (control.edit.handle_key(event)) {
          paint_control(focus_);
        }
        break;
      case ControlKind::two_line_edit:
        if (control.two_line.handle_key(event)) {
          paint_control(focus_);
        } else if (event.is_key(Key::enter) || event.is_key(Key::down)) {
          move_focus(1);
        } else if (event.is_key(Key::up)) {
          move_focus(-1);
        }
        break;
      case ControlKind::button:
      case ControlKind::check_box:
        if (const int ended = handle_pressable_key(event); ended >= 0) return ended;
        break;
      case ControlKind::choice:
        if (event.is_character(' ') || event.is_key(Key::right)) {
          control.choice.next();
          paint_control(focus_);
        } else if (event.is_key(Key::left)) {
          control.choice.previous();
          paint_control(focus_);
        } else if (event.is_key(Key::enter) || event.is_key(Key::down)) {
          move_focus(1);
        } else if (event.is_key(Key::up)) {
          move_focus(-1);
        }
        break;
    }
  }
}

}  // namespace tessary::tk
