// A toolkit window: frame, title bar, optional menu bar and drawing area,
// and the picture of it kept while other windows cover it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/menu.h"
#include "shell/ui_toolkit/painter.h"

namespace tessary::tk {

// Which rectangle of a window tk_window_rect gives (the numbers the
// toolkit's callers have always passed).
enum class WindowPart : int {
  outer = 0,
  title_bar = 1,
  menu_bar = 2,
  drawing_area = 4,
};

struct Window {
  static constexpr int kFramePx = 3;
  static constexpr int kTitleBarPx = 20;
  static constexpr int kMenuBarPx = 20;

  bool in_use = false;
  bool visible = false;
  bool framed = true;  // the main window fills the screen without a frame
  std::string title;
  Menu* menu_bar = nullptr;
  gfx::Rect outer{};
  int min_width_px = 80;
  int min_height_px = 80;
  // The window's pixels (outer rectangle) as last seen on screen.
  std::vector<std::uint8_t> picture;

  gfx::Rect title_bar() const;
  gfx::Rect menu_bar_rect() const;  // empty without a menu bar
  gfx::Rect drawing_area() const;
  gfx::Rect rect(WindowPart which) const;
};

// Draws the frame, the title bar and the menu bar (not the drawing area).
void paint_window_chrome(Painter& painter, const Window& window, bool active);
// Clears the drawing area to the window content colour.
void clear_drawing_area(Painter& painter, const Window& window, int colour);

}  // namespace tessary::tk
