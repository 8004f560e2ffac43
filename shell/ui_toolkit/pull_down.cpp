#include "shell/ui_toolkit/pull_down.h"

#include <algorithm>

namespace tessary::tk {

PullDown::PullDown(Painter& painter, const Menu& menu, gfx::Point corner)
    : painter_(painter), menu_(menu) {
  int width = 8 * painter.char_width();
  for (int item = 0; item < menu.count(); ++item) {
    width = std::max(width, painter.text_width(menu.item(item).text) + 2 * painter.char_width());
  }
  width += 2 * kFramePx;
  const int height = menu.count() * kItemHeightPx + 2 * kFramePx;
  const gfx::Rect screen = painter.surface().bounds();
  const int left = std::clamp(corner.x, 0, std::max(0, screen.width() - width));
  const int top = std::clamp(corner.y, 0, std::max(0, screen.height() - height));
  rect_ = gfx::Rect::from_size(left, top, width, height);
  saved_ = painter.surface().save_rect(rect_);
  const Theme& theme = painter.theme();
  painter.fill(rect_, theme.face);
  painter.frame(rect_, theme.outline);
  painter.bevel(gfx::Rect{rect_.left + 1, rect_.top + 1, rect_.right - 1, rect_.bottom - 1},
                Bevel::raised);
  for (int item = 0; item < menu.count(); ++item) paint_item(item);
  move_highlight(1);
}

PullDown::~PullDown() { painter_.surface().restore_rect(rect_, saved_); }

gfx::Rect PullDown::item_rect(int item) const {
  const int top = rect_.top + kFramePx + item * kItemHeightPx;
  return gfx::Rect{rect_.left + kFramePx, top, rect_.right - kFramePx, top + kItemHeightPx};
}

void PullDown::paint_item(int item) {
  if (item < 0 || item >= menu_.count()) return;
  const Theme& theme = painter_.theme();
  const gfx::Rect rect = item_rect(item);
  const bool lit = item == highlight_;
  painter_.fill(rect, lit ? theme.selection : theme.face);
  const bool selectable = menu_.is_selectable(item);
  const int colour = !selectable ? theme.disabled_text : lit ? theme.selected_text : theme.menu_text;
  const int y = rect.top + (rect.height() - painter_.char_height()) / 2;
  painter_.text_with_hot_key({rect.left + painter_.char_width(), y}, menu_.item(item).text,
                             selectable ? menu_.hot_key(item) : 0, colour,
                             lit ? theme.selected_text : theme.hot_key_text, rect);
}

void PullDown::set_highlight(int item) {
  if (item == highlight_) return;
  const int old = highlight_;
  highlight_ = item;
  paint_item(old);
  paint_item(highlight_);
}

void PullDown::move_highlight(int step) {
  const int count = menu_.count();
  if (count == 0) return;
  int item = highlight_ < 0 ? (step > 0 ? -1 : count) : highlight_;
  for (int tries = 0; tries < count; ++tries) {
    item = (item + step + count) % count;
    if (menu_.is_selectable(item)) {
      set_highlight(item);
      return;
    }
  }
}

int PullDown::item_at(gfx::Point point) const {
  for (int item = 0; item < menu_.count(); ++item) {
    if (item_rect(item).contains(point)) return item;
  }
  return -1;
}

int run_pop_up(Painter& painter, Input& input, const Menu& menu, gfx::Point at) {
  PullDown pull_down(painter, menu, at);
  bool moved = false;  // the release of the opening press must not choose
  while (true) {
    const Event event = input.next();
    switch (event.kind) {
      case EventKind::quit_request: return kMenuNone;
      case EventKind::mouse_move: {
        moved = true;
        const int item = pull_down.item_at(event.position);
        if (item >= 0 && menu.is_selectable(item)) pull_down.set_highlight(item);
        break;
      }
      case EventKind::mouse_down: {
        const int item = pull_down.item_at(event.position);
        if (item >= 0) {
          if (menu.is_selectable(item)) {
            input.finish_press();
            return item;
          }
          break;
        }
        if (!pull_down.rect().contains(event.position)) return kMenuNone;
        break;
      }
      case EventKind::mouse_up: {
        const int item = pull_down.item_at(event.position);
        if (moved && item >= 0 && menu.is_selectable(item)) return item;
        break;
      }
      case EventKind::key: {
        if (event.is_key(Key::escape)) return kMenuNone;
        if (event.is_key(Key::up)) pull_down.move_highlight(-1);
        if (event.is_key(Key::down)) pull_down.move_highlight(1);
        if (event.is_key(Key::enter) && pull_down.highlight() >= 0) return pull_down.highlight();
        if (event.key == Key::character || event.key == Key::alt_letter) {
          const int item = menu.find_hot_key(event.character);
          if (item >= 0) return item;
        }
        break;
      }
      case EventKind::mouse_wheel:
      case EventKind::none: break;
    }
  }
}

}  // namespace tessary::tk
