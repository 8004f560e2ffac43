// A check box: a small square, crossed when checked, and its label to the
// right. Space or a click toggles it.
#pragma once

#include <string_view>

#include "shell/ui_toolkit/painter.h"

namespace tessary::tk {

class CheckBox {
 public:
  bool checked() const { return checked_; }
  void set_checked(bool checked) { checked_ = checked; }
  void toggle() { checked_ = !checked_; }
  // The transcript's text for it: "[X]" or "[ ]".
  const char* state_text() const { return checked_ ? "[X]" : "[ ]"; }

  void paint(Painter& painter, const gfx::Rect& box, std::string_view label, char hot_key,
             bool focused) const;

 private:
  bool checked_ = false;
};

}  // namespace tessary::tk
