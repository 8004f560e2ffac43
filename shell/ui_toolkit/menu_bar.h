// A menu bar: its entries laid out from the left edge of the bar, and the
// loop that runs it with its pull-downs. Keyboard: Alt+hot key (or the hot
// key alone) opens an entry, F10 lights the bar, Left and Right move along
// it, Up and Down in a pull-down, Enter chooses, a hot key picks an item,
// Escape closes the pull-down and then leaves. Mouse: a press on an entry
// opens it, a press (or a release after dragging) on an item chooses it, a
// press anywhere else leaves with kMenuNone.
#pragma once

#include <functional>
#include <vector>

#include "shell/ui_toolkit/input.h"
#include "shell/ui_toolkit/menu.h"
#include "shell/ui_toolkit/painter.h"

namespace tessary::tk {

std::vector<gfx::Rect> menu_bar_entry_rects(const Painter& painter, const Menu& bar,
                                            const gfx::Rect& bar_rect);
// Draws the bar's entries; `highlighted` -1 for none.
void paint_menu_bar(Painter& painter, const Menu& bar, const gfx::Rect& bar_rect, int highlighted);

// bar + 16 x item, the bar index for an entry without pull-down, or
// kMenuNone. `keep` leaves the chosen entry highlighted. A press that
// `belongs_elsewhere` (it lies on another window) is put back once for the
// loop of that window, so one click both leaves this menu and acts there.
// `at_rest` runs after each painting of the bar with nothing lit (for a bar
// that other windows cover, to put them back over it).
int run_menu_bar(Painter& painter, Input& input, const Menu& bar, const gfx::Rect& bar_rect,
                 bool keep, const std::function<bool(gfx::Point)>& belongs_elsewhere = {},
                 const std::function<void()>& at_rest = {});

}  // namespace tessary::tk
