#include "shell/ui_toolkit/menu.h"

#include <cctype>

#include "shell/ui_toolkit/button.h"

namespace tessary::tk {

Menu::Menu(std::vector<MenuItem> items) : items_(std::move(items)), pull_downs_(items_.size()) {}

bool Menu::is_selectable(int index) const {
  return index >= 0 && index < count() && items_[index].selectable == Selectable::yes;
}

char Menu::hot_key(int index) const {
  const MenuItem& entry = items_.at(index);
  return effective_hot_key(entry.text, entry.hot_key);
}

int Menu::find_hot_key(char key) const {
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  if (wanted == 0) return -1;
  for (int index = 0; index < count(); ++index) {
    if (is_selectable(index) && hot_key(index) == wanted) return index;
  }
  return -1;
}

Menu* Menu::pull_down(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(pull_downs_.size())) return nullptr;
  return pull_downs_[entry];
}

void Menu::set_layout(MenuKind kind) {
  kind_ = kind;
  laid_out_ = true;
  pull_downs_.resize(items_.size());
}

void Menu::attach(int entry, Menu* pull_down) {
  if (entry < 0) return;
  if (entry >= static_cast<int>(pull_downs_.size())) pull_downs_.resize(entry + 1);
  pull_downs_[entry] = pull_down;
}

}  // namespace tessary::tk
