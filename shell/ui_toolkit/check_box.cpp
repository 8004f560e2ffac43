#include "shell/ui_toolkit/check_box.h"

#include <algorithm>

namespace tessary::tk {
namespace {

constexpr int kSquarePx = 14;
constexpr int kLabelGapPx = 8;

}  // namespace

void CheckBox::paint(Painter& painter, const gfx::Rect& box, std::string_view label, char hot_key,
                     bool focused) const {
  const Theme& theme = painter.theme();
  painter.fill(box, theme.dialog_body);
  const int top = box.top + (box.height() - kSquarePx) / 2;
  const gfx::Rect square = gfx::Rect::from_size(box.left, top, kSquarePx, kSquarePx);
  painter.fill(square, theme.field);
  painter.frame(square, focused ? theme.selection : theme.face);
  if (checked_) {
    gfx::ScreenSurface& surface = painter.surface();
    const int colour = surface.pen_colour();
    const gfx::Rect clip = surface.clip();
    surface.reset_clip();
    surface.set_pen_colour(theme.normal_text);
    for (int offset = 0; offset < 2; ++offset) {
      surface.line({square.left + 3 + offset, square.top + 3}, {square.right - 4 + offset, square.bottom - 4});
      surface.line({square.right - 4 - offset, square.top + 3}, {square.left + 3 - offset, square.bottom - 4});
    }
    surface.set_pen_colour(colour);
    surface.set_clip(clip);
  }
  const int text_y = box.top + (box.height() - painter.char_height()) / 2;
  painter.text_with_hot_key({square.right + kLabelGapPx, text_y}, label, hot_key,
                            theme.dialog_text, theme.light_edge);
  if (focused) {
    // The frame stays inside the box, which the next paint fills: a frame
    // left outside it would stay on the screen when the focus moves on.
    const int label_right = square.right + kLabelGapPx + painter.text_width(label) + 2;
    painter.frame(gfx::Rect{square.right + kLabelGapPx - 2, std::max(box.top, text_y - 1),
                            std::min(label_right, box.right),
                            std::min(box.bottom, text_y + painter.char_height() + 1)},
                  theme.selection);
  }
}

}  // namespace tessary::tk
