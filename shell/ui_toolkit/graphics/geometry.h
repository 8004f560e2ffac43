// Screen geometry shared by the graphics kit, the toolkit and the renderer.
#pragma once

#include <algorithm>

namespace tessary::gfx {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle of pixels, half open: left <= x < right, top <= y < bottom.
// width() == right - left, as the configuration file stores window sizes.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Rect from_size(int x, int y, int width, int height) {
    return Rect{x, y, x + width, y + height};
  }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  Rect intersect(const Rect& other) const {
    Rect r{std::max(left, other.left), std::max(top, other.top),
           std::min(right, other.right), std::min(bottom, other.bottom)};
    if (r.empty()) return Rect{};
    return r;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tessary::gfx
