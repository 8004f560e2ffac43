#include "shell/main_menu.h"

#include <vector>

namespace tessary::shell {
namespace {

std::vector<tk::MenuItem> bar_items() {
  return {{"File ", 'F'}, {"Window ", 'W'}, {"Exit ", 'E'}};
}

std::vector<tk::MenuItem> file_items() {
  return {{" Load Config...", 'L'},
          {" Save Config...", 'S'},
          {" About...      ", 'A'},
          {" Files/Paths...", 'P'},
          {" Memory Status ", 'M'}};
}

std::vector<tk::MenuItem> window_items() {
  return {{" Main Menu      ", 'M'},
          {" Record Display ", 'R'},
          {" Fast Raster    ", 'F'},
          {kInitialDrawingMenuTexts[0], '1'},
          {kInitialDrawingMenuTexts[1], '2'},
          {kInitialDrawingMenuTexts[2], '3'}};
}

std::vector<tk::MenuItem> exit_items(StartMode mode) {
  const tk::Selectable use_drawing =
      mode == StartMode::dos ? tk::Selectable::no : tk::Selectable::yes;
  return {{" Use drawing... ", 'U', use_drawing}, {" Quit", 'Q'}};
}

}  // namespace

MainMenu::MainMenu(StartMode mode)
    : bar_(bar_items()), file_(file_items()), window_(window_items()), exit_(exit_items(mode)) {}

void MainMenu::lay_out(tk::Toolkit& toolkit) {
  toolkit.tk_menu_layout(bar_, tk::MenuKind::bar);
  for (tk::Menu* pull_down : {&file_, &window_, &exit_}) {
    toolkit.tk_menu_layout(*pull_down, tk::MenuKind::pull_down);
  }
  toolkit.tk_menu_attach(bar_, static_cast<int>(MainBar::file), file_);
  toolkit.tk_menu_attach(bar_, static_cast<int>(MainBar::window), window_);
  toolkit.tk_menu_attach(bar_, static_cast<int>(MainBar::exit), exit_);
}

void MainMenu::update_window_items(const WindowSlotTable& slots) {
  for (int i = 0; i < 3; ++i) {
    window_.set_text(static_cast<int>(WindowItem::drawing1) + i, slots.drawing_menu_texts[i]);
  }
}

}  // namespace tessary::shell
