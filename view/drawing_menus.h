// The menus of a drawing window: the bar "Control", "Functions", "Tables"
// with its three pull-downs, and the menu descriptor that the display
// module dispatches selections through (17 entries: menu code, enabled
// flag, handler). Every window has its own bar, so that each window's
// titles follow its own width; the dispatch table is shared.
#pragma once

#include <functional>
#include <vector>

#include "shell/ui_toolkit/menu.h"
#include "shell/ui_toolkit/window_handle.h"

namespace tessary::view {

enum class DrawingBar : int { control = 0, functions = 1, tables = 2 };
enum class ControlItem : int { move = 0, resize = 1, close = 2, min_max = 3, save_fvw = 4, plot = 5 };
enum class FunctionsItem : int {
  pan = 0, zoom_window = 1, zoom_in = 2, zoom_out = 3, zoom_last = 4, extents = 5, view_point = 6
};
enum class TablesItem : int { layers = 0, blocks = 1, views = 2, references = 3 };

// Below this many character widths a window shows the short titles.
inline constexpr int kNarrowTitleChars = 35;

struct DrawingMenus {
  DrawingMenus();
  DrawingMenus(const DrawingMenus&) = delete;
  DrawingMenus& operator=(const DrawingMenus&) = delete;

  // "Ct", "Fn", "Tb" (3 cells each) for a window narrower than 35
  // character widths, else "Control", "Functions", "Tables" (8, 10, 7).
  void set_titles_for_width(int width_px, int char_width_px);
  bool short_titles() const { return short_titles_; }

  tk::Menu control;
  tk::Menu functions;
  tk::Menu tables;
  tk::Menu bar;

 private:
  bool short_titles_ = false;
};

// A handler takes the window handle and gives the next command code.
using DrawingHandler = std::function<int(tk::WindowHandle window)>;

struct DispatchEntry {
  int menu_code = 0;  // menu index + 16 x item index
  bool enabled = true;
  DrawingHandler handler;
};

struct MenuDescriptor {
  int menu_count = 3;
  std::vector<DispatchEntry> entries;
  // The enabled entry for a menu code, or nullptr.
  const DispatchEntry* find(int menu_code) const;
};

}  // namespace tessary::view
