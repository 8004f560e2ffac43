#include "shell/ui_toolkit/menu_bar.h"

#include <memory>

#include "shell/ui_toolkit/pull_down.h"

namespace tessary::tk {
namespace {

constexpr int kEntryPaddingPx = 8;

// The state of one run of the bar: which entry is lit and which pull-down
// is open.
class BarRun {
 public:
  BarRun(Painter& painter, const Menu& bar, const gfx::Rect& bar_rect,
         const std::function<void()>& at_rest)
      : painter_(painter), bar_(bar), bar_rect_(bar_rect),
        entries_(menu_bar_entry_rects(painter, bar, bar_rect)), at_rest_(at_rest) {}

  int entry_at(gfx::Point point) const {
    for (int entry = 0; entry < static_cast<int>(entries_.size()); ++entry) {
      if (entries_[entry].contains(point)) return entry;
    }
    return -1;
  }
  void light(int entry) {
    lit_ = entry;
    paint_menu_bar(painter_, bar_, bar_rect_, lit_);
    if (lit_ < 0 && !pull_down_ && at_rest_) at_rest_();
  }
  void close_pull_down() { pull_down_.reset(); }
  // Opens the entry's pull-down; false when it has none.
  bool open(int entry) {
    close_pull_down();
    light(entry);
    const Menu* menu = bar_.pull_down(entry);
    if (!menu) return false;
    const gfx::Rect& rect = entries_[entry];
    pull_down_ = std::make_unique<PullDown>(painter_, *menu, gfx::Point{rect.left, bar_rect_.bottom});
    open_entry_ = entry;
    return true;
  }
  // The next selectable bar entry in the direction of `step`.
  int neighbour(int entry, int step) const {
    const int count = bar_.count();
    for (int tries = 0; tries < count; ++tries) {
      entry = (entry + step + count) % count;
      if (bar_.is_selectable(entry)) return entry;
    }
    return entry;
  }
  PullDown* pull_down() { return pull_down_.get(); }
  int open_entry() const { return pull_down_ ? open_entry_ : -1; }
  int lit() const { return lit_; }
  const Menu* open_menu() const { return pull_down_ ? bar_.pull_down(open_entry_) : nullptr; }

 private:
  Painter& painter_;
  const Menu& bar_;
  gfx::Rect bar_rect_;
  std::vector<gfx::Rect> entries_;
  const std::function<void()>& at_rest_;
  std::unique_ptr<PullDown> pull_down_;
  int open_entry_ = -1;
  int lit_ = -1;
};

}  // namespace

std::vector<gfx::Rect> menu_bar_entry_rects(const Painter& painter, const Menu& bar,
                                            const gfx::Rect& bar_rect) {
  std::vector<gfx::Rect> rects;
  int left = bar_rect.left + 4;
  for (int entry = 0; entry < bar.count(); ++entry) {
    const MenuItem& item = bar.item(entry);
    const int width = item.width_chars > 0 ? item.width_chars * painter.char_width()
                                           : painter.text_width(item.text) + 2 * kEntryPaddingPx;
    rects.push_back(gfx::Rect{left, bar_rect.top + 1, left + width, bar_rect.bottom - 1});
    left += width;
  }
  return rects;
}

void paint_menu_bar(Painter& painter, const Menu& bar, const gfx::Rect& bar_rect, int highlighted) {
  const Theme& theme = painter.theme();
  painter.fill(gfx::Rect{bar_rect.left, bar_rect.top, bar_rect.right, bar_rect.bottom - 1}, theme.face);
  const std::vector<gfx::Rect> rects = menu_bar_entry_rects(painter, bar, bar_rect);
  for (int entry = 0; entry < bar.count(); ++entry) {
    const gfx::Rect clipped = rects[entry].intersect(bar_rect);
    if (clipped.empty()) continue;
    const bool lit = entry == highlighted;
    if (lit) painter.fill(clipped, theme.selection);
    const bool selectable = bar.is_selectable(entry);
    const int colour = !selectable ? theme.disabled_text : lit ? theme.selected_text : theme.menu_text;
    const int y = rects[entry].top + (rects[entry].height() - painter.char_height()) / 2;
    const int inset = bar.item(entry).width_chars > 0 ? painter.char_width() / 2 : kEntryPaddingPx;
    painter.text_with_hot_key({rects[entry].left + inset, y}, bar.item(entry).text,
                              selectable ? bar.hot_key(entry) : 0, colour,
                              lit ? theme.selected_text : theme.hot_key_text, clipped);
  }
}

int run_menu_bar(Painter& painter, Input& input, const Menu& bar, const gfx::Rect& bar_rect,
                 bool keep, const std::function<bool(gfx::Point)>& belongs_elsewhere,
                 const std::function<void()>& at_rest) {
  BarRun run(painter, bar, bar_rect, at_rest);
  run.light(-1);
  bool dragging = false;  // a press on the bar still held
  auto finish = [&](int code, int entry) {
    run.close_pull_down();
    run.light(keep && code != kMenuNone ? entry : -1);
    return code;
  };
  // Opens an entry, or chooses it at once when it has no pull-down.
  auto enter_entry = [&](int entry) -> int {
    if (!bar.is_selectable(entry)) return -2;
    if (!run.open(entry)) return finish(menu_code(entry, 0), entry);
    return -2;
  };
  while (true) {
    const Event event = input.next();
    PullDown* pull_down = run.pull_down();
    const Menu* menu = run.open_menu();
    const int open_entry = run.open_entry();
    switch (event.kind) {
      case EventKind::quit_request: return finish(kMenuNone, -1);
      case EventKind::mouse_move: {
        if (pull_down) {
          const int item = pull_down->item_at(event.position);
          if (item >= 0 && menu->is_selectable(item)) pull_down->set_highlight(item);
          const int entry = run.entry_at(event.position);
          if (dragging && entry >= 0 && entry != open_entry) {
            const int result = enter_entry(entry);
            if (result != -2) return result;
          }
        }
        break;
      }
      case EventKind::mouse_down: {
        const int entry = run.entry_at(event.position);
        if (entry >= 0) {
          dragging = event.button == MouseButton::left;
          if (entry == open_entry) {
            run.close_pull_down();
            run.light(-1);
            break;
          }
          const int result = enter_entry(entry);
          if (result != -2) {
            input.finish_press();
            return result;
          }
          break;
        }
        if (pull_down && pull_down->rect().contains(event.position)) {
          const int item = pull_down->item_at(event.position);
          if (item >= 0 && menu->is_selectable(item)) {
            input.finish_press();
            return finish(menu_code(open_entry, item), open_entry);
          }
          break;
        }
        if (bar_rect.contains(event.position)) break;
        if (belongs_elsewhere && !input.last_was_put_back() && belongs_elsewhere(event.position)) {
          input.put_back(event);
        }
        return finish(kMenuNone, -1);
      }
      case EventKind::mouse_up: {
        if (dragging && pull_down) {
          const int item = pull_down->item_at(event.position);
          if (item >= 0 && menu->is_selectable(item)) return finish(menu_code(open_entry, item), open_entry);
        }
        dragging = false;
        break;
      }
      case EventKind::key: {
        if (event.is_key(Key::escape)) {
          if (pull_down) {
            run.close_pull_down();
            run.light(open_entry);
            break;
          }
          return finish(kMenuNone, -1);
        }
        if (event.is_key(Key::f10)) {
          run.close_pull_down();
          run.light(run.neighbour(-1, 1));
          break;
        }
        const int lit = run.lit();
        if (event.is_key(Key::left) || event.is_key(Key::right)) {
          if (lit < 0) break;
          const int entry = run.neighbour(lit, event.is_key(Key::left) ? -1 : 1);
          if (pull_down) {
            if (!run.open(entry)) run.light(entry);
          } else {
            run.light(entry);
          }
          break;
        }
        if (pull_down) {
          if (event.is_key(Key::up)) pull_down->move_highlight(-1);
          if (event.is_key(Key::down)) pull_down->move_highlight(1);
          if (event.is_key(Key::enter) && pull_down->highlight() >= 0) {
            return finish(menu_code(open_entry, pull_down->highlight()), open_entry);
          }
          if (event.key == Key::character) {
            const int item = menu->find_hot_key(event.character);
            if (item >= 0) return finish(menu_code(open_entry, item), open_entry);
            break;
          }
        } else if (lit >= 0 && (event.is_key(Key::enter) || event.is_key(Key::down))) {
          const int result = enter_entry(lit);
          if (result != -2) return result;
          break;
        }
        if (event.key == Key::character || event.key == Key::alt_letter) {
          const int entry = bar.find_hot_key(event.character);
          if (entry >= 0) {
            const int result = enter_entry(entry);
            if (result != -2) return result;
          }
        }
        break;
      }
      case EventKind::mouse_wheel:
      case EventKind::none: break;
    }
  }
}

}  // namespace tessary::tk
