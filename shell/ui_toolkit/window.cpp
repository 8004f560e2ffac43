#include "shell/ui_toolkit/window.h"

#include <algorithm>

namespace tessary::tk {

gfx::Rect Window::title_bar() const {
  const int frame = framed ? kFramePx : 0;
  return gfx::Rect{outer.left + frame, outer.top + frame, outer.right - frame,
                   outer.top + frame + kTitleBarPx};
}

gfx::Rect Window::menu_bar_rect() const {
  if (!menu_bar) return {};
  const gfx::Rect title = title_bar();
  return gfx::Rect{title.left, title.bottom, title.right, title.bottom + kMenuBarPx};
}

gfx::Rect Window::drawing_area() const {
  const int frame = framed ? kFramePx : 0;
  const int top = menu_bar ? menu_bar_rect().bottom : title_bar().bottom;
  return gfx::Rect{outer.left + frame, top, outer.right - frame, outer.bottom - frame};
}

gfx::Rect Window::rect(WindowPart which) const {
  switch (which) {
    case WindowPart::outer: return outer;
    case WindowPart::title_bar: return title_bar();
    case WindowPart::menu_bar: return menu_bar_rect();
    case WindowPart::drawing_area: return drawing_area();
    default: return {};
  }
}

void paint_window_chrome(Painter& painter, const Window& window, bool active) {
  const Theme& theme = painter.theme();
  if (window.framed) {
    painter.frame(window.outer, theme.outline);
    const gfx::Rect inner{window.outer.left + 1, window.outer.top + 1, window.outer.right - 1,
                          window.outer.bottom - 1};
    painter.fill(gfx::Rect{inner.left, inner.top, inner.right, inner.top + 2}, theme.face);
    painter.fill(gfx::Rect{inner.left, inner.bottom - 2, inner.right, inner.bottom}, theme.face);
    painter.fill(gfx::Rect{inner.left, inner.top, inner.left + 2, inner.bottom}, theme.face);
    painter.fill(gfx::Rect{inner.right - 2, inner.top, inner.right, inner.bottom}, theme.face);
    painter.bevel(inner, Bevel::raised);
  }
  const gfx::Rect title = window.title_bar();
  painter.fill(title, active ? theme.title_bar : theme.inactive_title_bar);
  painter.centred_text(title, window.title, theme.title_text);
  if (window.menu_bar) {
    const gfx::Rect bar = window.menu_bar_rect();
    painter.fill(bar, theme.face);
    painter.fill(gfx::Rect{bar.left, bar.bottom - 1, bar.right, bar.bottom}, theme.dark_edge);
  }
}

void clear_drawing_area(Painter& painter, const Window& window, int colour) {
  painter.fill(window.drawing_area(), colour);
}

}  // namespace tessary::tk
