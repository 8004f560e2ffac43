// Menu item tables: a menu bar (entries with optional pull-downs) or a
// pull-down (items). Callers own their menus and may rewrite an item's text
// in place; the toolkit reads the table each time it draws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary::tk {

enum class MenuKind {
  bar = 1,
  pull_down = 2,
};

enum class Selectable {
  yes,
  no,  // drawn greyed, skipped by the arrows, its hot key ignored
};

struct MenuItem {
  std::string text;
  char hot_key = 0;  // letter or digit; 0: the first letter or digit of the text
  Selectable selectable = Selectable::yes;
  // Bar entries: the entry's width in character cells; 0 gives the text
  // and a margin of one cell on each side.
  int width_chars = 0;
};

class Menu {
 public:
  explicit Menu(std::vector<MenuItem> items = {});
  // Windows and bars keep pointers to their menus: a menu stays where it was
  // built and must outlive every window and bar it is attached to.
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  int count() const { return static_cast<int>(items_.size()); }
  const MenuItem& item(int index) const { return items_.at(index); }
  MenuItem& item(int index) { return items_.at(index); }
  // Rewrites an item's text in place (shown the next time the menu is drawn).
  void set_text(int index, std::string_view text) { items_.at(index).text = std::string(text); }
  void set_selectable(int index, Selectable selectable) { items_.at(index).selectable = selectable; }
  void set_width_chars(int index, int width_chars) { items_.at(index).width_chars = width_chars; }
  bool is_selectable(int index) const;
  // The item's hot key, upper case ('\0' when it has none).
  char hot_key(int index) const;
  // The first selectable item with this hot key (any case), or -1.
  int find_hot_key(char key) const;

  MenuKind kind() const { return kind_; }
  bool laid_out() const { return laid_out_; }
  // The pull-down attached to a bar entry, or nullptr.
  Menu* pull_down(int entry) const;

  // Set by tk_menu_layout and tk_menu_attach.
  void set_layout(MenuKind kind);
  void attach(int entry, Menu* pull_down);

 private:
  std::vector<MenuItem> items_;
  std::vector<Menu*> pull_downs_;
  MenuKind kind_ = MenuKind::pull_down;
  bool laid_out_ = false;
};

// Menu codes: bar index in the low four bits, item index in the next four.
inline constexpr int kMenuNone = -1;  // low bits 15: a click outside or Escape
inline constexpr int menu_code(int bar, int item) { return bar + 16 * item; }
inline constexpr int menu_bar_of(int code) { return code & 0x0F; }
inline constexpr int menu_item_of(int code) { return (code >> 4) & 0x0F; }

// What a menu run chose. `code` is the toolkit's number for it (a bar: bar
// index + 16 x item index, or the bar index of an entry without a
// pull-down; a pop-up on its own: the item index; kMenuNone after a click
// outside the menus or Escape). `bar` and `item` are its parts (for a
// pop-up `bar` is -1 and `item` the code).
struct MenuChoice {
  int code = kMenuNone;
  int bar = menu_bar_of(kMenuNone);
  int item = menu_item_of(kMenuNone);

  static MenuChoice of_bar(int code) { return {code, menu_bar_of(code), menu_item_of(code)}; }
  static MenuChoice of_pop_up(int code) { return {code, -1, code}; }
  bool chosen() const { return code >= 0; }
};

}  // namespace tessary::tk
