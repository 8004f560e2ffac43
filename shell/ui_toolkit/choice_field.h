// A choice field: one of a fixed list of texts, shown in its box with small
// arrows. Space, Right or a left click step to the next choice, Left or a
// right click to the previous one; both wrap around.
#pragma once

#include <string>
#include <vector>

#include "shell/ui_toolkit/painter.h"

namespace tessary::tk {

class ChoiceField {
 public:
  ChoiceField() = default;
  explicit ChoiceField(std::vector<std::string> choices) : choices_(std::move(choices)) {}

  const std::vector<std::string>& choices() const { return choices_; }
  void set_choices(std::vector<std::string> choices);
  int index() const { return index_; }
  // An index outside the choices is ignored.
  void set_index(int index);
  const std::string& text() const;
  void next();
  void previous();

  void paint(Painter& painter, const gfx::Rect& box, bool focused) const;

 private:
  std::vector<std::string> choices_;
  int index_ = 0;
};

}  // namespace tessary::tk
