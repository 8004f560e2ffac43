#include "shell/ui_toolkit/choice_field.h"

namespace tessary::tk {
namespace {

const std::string kNoChoice;

}  // namespace

void ChoiceField::set_choices(std::vector<std::string> choices) {
  choices_ = std::move(choices);
  if (index_ >= static_cast<int>(choices_.size())) index_ = 0;
}

void ChoiceField::set_index(int index) {
  if (index >= 0 && index < static_cast<int>(choices_.size())) index_ = index;
}

const std::string& ChoiceField::text() const {
  if (choices_.empty()) return kNoChoice;
  return choices_[static_cast<std::size_t>(index_)];
}

void ChoiceField::next() {
  if (choices_.empty()) return;
  index_ = (index_ + 1) % static_cast<int>(choices_.size());
}

void ChoiceField::previous() {
  if (choices_.empty()) return;
  const int count = static_cast<int>(choices_.size());
  index_ = (index_ + count - 1) % count;
}

void ChoiceField::paint(Painter& painter, const gfx::Rect& box, bool focused) const {
  const Theme& theme = painter.theme();
  painter.fill(box, theme.field);
  painter.frame(box, focused ? theme.selection : theme.dark_edge);
  const gfx::Rect inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  const int y = box.top + (box.height() - painter.char_height()) / 2;
  // Small arrows at both ends tell that the field steps through choices.
  painter.text({box.left + 2, y}, "\x11", theme.face, inner);
  painter.text({box.right - 2 - painter.char_width(), y}, "\x10", theme.face, inner);
  const gfx::Rect text_area{box.left + 2 + painter.char_width(), box.top,
                            box.right - 2 - painter.char_width(), box.bottom};
  painter.centred_text(text_area, text(), theme.normal_text);
}

}  // namespace tessary::tk
