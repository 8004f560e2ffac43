// The mouse cursor: a position and a visibility that nests. Every hide needs
// its own show; a show while visible does nothing, so a stray show cannot
// make a later hide ineffective. The window backend draws the cursor on top
// of the picture it presents, never into the screen surface, so Fast View
// captures and saved screen areas never contain it.
#pragma once

#include <array>

#include "shell/ui_toolkit/graphics/geometry.h"

namespace tessary::gfx {

class MouseCursor {
 public:
  void hide() { ++hide_depth_; }
  void show() {
    if (hide_depth_ > 0) --hide_depth_;
  }
  bool visible() const { return hide_depth_ == 0; }
  int hide_depth() const { return hide_depth_; }

  Point position() const { return position_; }
  void set_position(Point position) { position_ = position; }

 private:
  int hide_depth_ = 0;
  Point position_{};
};

// The arrow shape, hot spot at its top-left corner: 'X' outline (black),
// '.' inside (white), ' ' transparent.
inline constexpr int kCursorWidthPx = 11;
inline constexpr int kCursorHeightPx = 18;
inline constexpr std::array<const char*, kCursorHeightPx> kArrowCursor = {
    "X          ",
    "XX         ",
    "X.X        ",
    "X..X       ",
    "X...X      ",
    "X....X     ",
    "X.....X    ",
    "X......X   ",
    "X.......X  ",
    "X........X ",
    "X.....XXXXX",
    "X..X..X    ",
    "X.X X..X   ",
    "XX  X..X   ",
    "X    X..X  ",
    "     X..X  ",
    "      X..X ",
    "      XXX  ",
};

}  // namespace tessary::gfx
