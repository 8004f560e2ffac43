// A pull-down menu on screen: a raised panel of items below its bar entry
// (or at the mouse, as a pop-up), one highlighted; it restores what it
// covered when it closes.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/ui_toolkit/input.h"
#include "shell/ui_toolkit/menu.h"
#include "shell/ui_toolkit/painter.h"

namespace tessary::tk {

class PullDown {
 public:
  // Opens the pull-down with its top-left corner at `corner` (kept on the
  // screen) and the first selectable item highlighted.
  PullDown(Painter& painter, const Menu& menu, gfx::Point corner);
  PullDown(const PullDown&) = delete;
  PullDown& operator=(const PullDown&) = delete;
  ~PullDown();

  const gfx::Rect& rect() const { return rect_; }
  int highlight() const { return highlight_; }
  void set_highlight(int item);
  // Moves the highlight by `step` over the selectable items, wrapping.
  void move_highlight(int step);
  // The item under `point` (selectable or not), or -1.
  int item_at(gfx::Point point) const;

 private:
  static constexpr int kItemHeightPx = 20;
  static constexpr int kFramePx = 3;

  gfx::Rect item_rect(int item) const;
  void paint_item(int item);

  Painter& painter_;
  const Menu& menu_;
  gfx::Rect rect_{};
  std::vector<std::uint8_t> saved_;
  int highlight_ = -1;
};

// Runs a pull-down on its own as a pop-up at `at`: the chosen item's index,
// or kMenuNone after Escape or a click outside it.
int run_pop_up(Painter& painter, Input& input, const Menu& menu, gfx::Point at);

}  // namespace tessary::tk
