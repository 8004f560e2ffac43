// The "Tables" menu of a drawing window: the Layers, Blocks and References
// lists (marked lists that switch layers on and off and set the display
// marks) and the Views list (one named view chosen). Each answers 266 after
// a confirmed change and 271 otherwise.
#pragma once

#include <vector>

#include "shell/ui_toolkit/toolkit.h"
#include "view/drawing_module.h"

namespace tessary::view {

class DrawingTableLists {
 public:
  // Both must outlive the lists.
  DrawingTableLists(tk::Toolkit& toolkit, DrawingModule& module) : toolkit_(toolkit), module_(module) {}

  int layers(tk::WindowHandle window);
  int blocks(tk::WindowHandle window);
  int references(tk::WindowHandle window);
  // `row` is the slot's remembered position in the list.
  int views(tk::WindowHandle window, int& row);

 private:
  void no_entries(const char* text);
  // Shows a marked list over the main window, then reactivates `window`;
  // true when the list was confirmed.
  bool run_marked(tk::WindowHandle window, const char* title, int width_chars, std::vector<tk::MarkedItem>& items);

  tk::Toolkit& toolkit_;
  DrawingModule& module_;
};

}  // namespace tessary::view
