// Where a picture has ink, for the tests of pictures that must keep their
// edge lines: the rows and columns holding any, and whether a frame drawn on
// the extents lies whole on the picture's outer pixels.
#pragma once

#include <gtest/gtest.h>

#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::test_support {

// How many pixels of a row (or a column) of the surface have ink.
inline int ink_in_row(const gfx::ScreenSurface& s, int y) {
  int count = 0;
  for (int x = 0; x < s.width(); ++x) count += s.pixel(x, y) != 0 ? 1 : 0;
  return count;
}

inline int ink_in_column(const gfx::ScreenSurface& s, int x) {
  int count = 0;
  for (int y = 0; y < s.height(); ++y) count += s.pixel(x, y) != 0 ? 1 : 0;
  return count;
}

// The first and last rows and columns with ink; all -1 on a blank picture.
struct InkBox {
  int top = -1, bottom = -1, left = -1, right = -1;
};

inline InkBox ink_box(const gfx::ScreenSurface& s) {
  InkBox box;
  for (int y = 0; y < s.height(); ++y) {
    if (ink_in_row(s, y) == 0) continue;
    if (box.top < 0) box.top = y;
    box.bottom = y;
  }
  for (int x = 0; x < s.width(); ++x) {
    if (ink_in_column(s, x) == 0) continue;
    if (box.left < 0) box.left = x;
    box.right = x;
  }
  return box;
}

// A frame drawn on the extents of what is drawn: it fills the picture along
// one axis at least, and each of its four sides is a whole line of ink.
inline void expect_whole_frame_on_the_edges(const gfx::ScreenSurface& s) {
  const InkBox box = ink_box(s);
  ASSERT_GE(box.top, 0) << "nothing drawn";
  EXPECT_TRUE((box.left == 0 && box.right == s.width() - 1) || (box.top == 0 && box.bottom == s.height() - 1));
  EXPECT_EQ(ink_in_row(s, box.top), box.right - box.left + 1);
  EXPECT_EQ(ink_in_row(s, box.bottom), box.right - box.left + 1);
  EXPECT_EQ(ink_in_column(s, box.left), box.bottom - box.top + 1);
  EXPECT_EQ(ink_in_column(s, box.right), box.bottom - box.top + 1);
}

}  // namespace tessary::test_support
