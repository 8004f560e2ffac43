// The window table of the toolkit: creating, showing, stacking, moving and
// resizing windows. Each visible window keeps a picture of itself, refreshed
// from the screen wherever it is not covered, so that the screen can be put
// together again when windows move or change places.
#include <algorithm>
#include <span>

#include "shell/ui_toolkit/menu_bar.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::tk {
namespace {

constexpr int kKeyStepPx = 8;

}  // namespace

Window& Toolkit::window(WindowHandle handle) { return windows_.at(static_cast<std::size_t>(handle.number())); }

const Window* Toolkit::find_window(WindowHandle handle) const {
  if (handle.is_none() || handle.number() >= static_cast<int>(windows_.size())) return nullptr;
  const Window& window = windows_[static_cast<std::size_t>(handle.number())];
  return window.in_use ? &window : nullptr;
}

void Toolkit::paint_desktop() { painter_->fill(surface_.bounds(), painter_->theme().desktop); }

void Toolkit::store_picture(Window& window, const gfx::Rect& region) {
  const gfx::Rect outer = window.outer;
  const std::size_t size = static_cast<std::size_t>(outer.width()) * outer.height();
  if (window.picture.size() != size) window.picture.assign(size, 0);
  const gfx::Rect area = region.intersect(outer).intersect(surface_.bounds());
  const std::span<const std::uint8_t> screen = surface_.pixels();
  for (int y = area.top; y < area.bottom; ++y) {
    const auto row = screen.begin() + static_cast<std::ptrdiff_t>(y) * surface_.width();
    std::copy(row + area.left, row + area.right,
              window.picture.begin() + static_cast<std::ptrdiff_t>(y - outer.top) * outer.width() +
                  (area.left - outer.left));
  }
}

void Toolkit::show_picture(const Window& window) {
  const gfx::Rect outer = window.outer;
  if (window.picture.size() != static_cast<std::size_t>(outer.width()) * outer.height()) return;
  if (outer.intersect(surface_.bounds()) == outer) {
    surface_.restore_rect(outer, window.picture);
    return;
  }
  const gfx::Rect area = outer.intersect(surface_.bounds());
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      surface_.put_pixel_raw(
          x, y, window.picture[static_cast<std::size_t>(y - outer.top) * outer.width() + (x - outer.left)]);
    }
  }
}

gfx::Rect Toolkit::on_screen(const gfx::Rect& outer) const {
  const int left = std::clamp(outer.left, 0, std::max(0, surface_.width() - outer.width()));
  const int top = std::clamp(outer.top, 0, std::max(0, surface_.height() - outer.height()));
  return gfx::Rect::from_size(left, top, outer.width(), outer.height());
}

void Toolkit::keep_pictures() {
  for (std::size_t level = 0; level < z_order_.size(); ++level) {
    Window& window = windows_[z_order_[level].number()];
    const gfx::Rect outer = window.outer;
    std::vector<gfx::Rect> above;
    for (std::size_t higher = level + 1; higher < z_order_.size(); ++higher) {
      const gfx::Rect overlap = windows_[z_order_[higher].number()].outer.intersect(outer);
      if (!overlap.empty()) above.push_back(overlap);
    }
    if (above.empty()) {
      store_picture(window, outer);
      continue;
    }
    // Row by row, the stretches that no higher window covers.
    const gfx::Rect visible = outer.intersect(surface_.bounds());
    std::vector<std::pair<int, int>> covered;
    for (int y = visible.top; y < visible.bottom; ++y) {
      covered.clear();
      for (const gfx::Rect& rect : above) {
        if (y >= rect.top && y < rect.bottom) covered.emplace_back(rect.left, rect.right);
      }
      std::sort(covered.begin(), covered.end());
      int x = visible.left;
      for (const auto& [left, right] : covered) {
        if (left > x) store_picture(window, gfx::Rect{x, y, left, y + 1});
        x = std::max(x, right);
      }
      if (x < visible.right) store_picture(window, gfx::Rect{x, y, visible.right, y + 1});
    }
  }
}

void Toolkit::composite() {
  if (z_order_.empty() || z_order_.front() != kMainWindow) paint_desktop();
  for (const WindowHandle handle : z_order_) {
    const Window& window = windows_[handle.number()];
    show_picture(window);
  }
}

void Toolkit::raise(WindowHandle handle) {
  keep_pictures();
  z_order_.erase(std::remove(z_order_.begin(), z_order_.end(), handle), z_order_.end());
  z_order_.push_back(handle);
  const Window& window = windows_[handle.number()];
  show_picture(window);
}

WindowHandle Toolkit::tk_main_window_create(std::string_view title, Menu* menu_bar) {
  Window& main = windows_[kMainWindow.number()];
  main.in_use = true;
  main.visible = true;
  main.framed = false;
  main.title = std::string(title);
  main.menu_bar = menu_bar;
  if (menu_bar && !menu_bar->laid_out()) menu_bar->set_layout(MenuKind::bar);
  main.outer = surface_.bounds();
  main.min_width_px = main.outer.width();
  main.min_height_px = main.outer.height();
  z_order_.erase(std::remove(z_order_.begin(), z_order_.end(), kMainWindow), z_order_.end());
  z_order_.insert(z_order_.begin(), kMainWindow);
  paint_window_chrome(*painter_, main, true);
  if (menu_bar) paint_menu_bar(*painter_, *menu_bar, main.menu_bar_rect(), -1);
  clear_drawing_area(*painter_, main, painter_->theme().desktop);
  store_picture(main, main.outer);
  composite();
  current_ = kMainWindow;
  surface_.set_clip(main.drawing_area());
  transcript_.write("window", {"created", "0", main.title});
  return kMainWindow;
}

WindowHandle Toolkit::tk_window_create(std::string_view title, Menu* menu_bar, int width, int height) {
  for (int number = kFirstWindowHandle; number <= kLastWindowHandle; ++number) {
    const WindowHandle handle{number};
    Window& window = windows_[handle.number()];
    if (window.in_use) continue;
    window = Window{};
    window.in_use = true;
    window.title = std::string(title);
    window.menu_bar = menu_bar;
    if (menu_bar && !menu_bar->laid_out()) menu_bar->set_layout(MenuKind::bar);
    const int smallest_height = 2 * Window::kFramePx + Window::kTitleBarPx + (menu_bar ? Window::kMenuBarPx : 0);
    width = std::clamp(width, 2 * Window::kFramePx + 16, surface_.width());
    height = std::clamp(height, smallest_height, surface_.height());
    window.outer = gfx::Rect::from_size(0, 0, width, height);
    transcript_.write("window", {"created", std::to_string(handle.number()), window.title});
    return handle;
  }
  return kNoWindow;
}

void Toolkit::tk_window_show(WindowHandle handle, int x, int y) {
  if (!find_window(handle) || handle == kMainWindow) {
    tk_window_select(handle);
    return;
  }
  Window& window = windows_[handle.number()];
  const int width = window.outer.width();
  const int height = window.outer.height();
  const gfx::Rect screen = surface_.bounds();
  const int left = x < 0 ? (screen.width() - width) / 2 : x;
  const int top = y < 0 ? (screen.height() - height) / 2 : y;
  const gfx::Rect placed = on_screen(gfx::Rect::from_size(left, top, width, height));
  keep_pictures();
  if (window.visible) {
    z_order_.erase(std::remove(z_order_.begin(), z_order_.end(), handle), z_order_.end());
    if (placed != window.outer) composite();
    window.outer = placed;
    z_order_.push_back(handle);
    show_picture(window);
  } else {
    window.outer = placed;
    window.visible = true;
    z_order_.push_back(handle);
    paint_window_chrome(*painter_, window, true);
    if (window.menu_bar) paint_menu_bar(*painter_, *window.menu_bar, window.menu_bar_rect(), -1);
    clear_drawing_area(*painter_, window, painter_->theme().window_content);
    store_picture(window, window.outer);
  }
  current_ = handle;
  surface_.set_clip(window.drawing_area());
  transcript_.write("window", {"shown", std::to_string(handle.number()), window.title,
                               std::to_string(window.outer.left), std::to_string(window.outer.top)});
}

bool Toolkit::tk_window_select(WindowHandle handle) {
  const Window* window = find_window(handle);
  if (handle == kMainWindow && !window) {
    current_ = kMainWindow;
    surface_.reset_clip();
    return true;
  }
  if (!window || !window->visible) return false;
  current_ = handle;
  surface_.set_clip(window->drawing_area());
  return true;
}

gfx::Rect Toolkit::tk_window_rect(WindowHandle handle, WindowPart which) const {
  const Window* window = find_window(handle);
  if (!window) {
    if (handle == kMainWindow && which == WindowPart::outer) return surface_.bounds();
    return {};
  }
  return window->rect(which);
}

void Toolkit::tk_window_min_size(WindowHandle handle, int width, int height) {
  if (!find_window(handle)) return;
  Window& window = windows_[handle.number()];
  window.min_width_px = std::max(1, width);
  window.min_height_px = std::max(1, height);
}

bool Toolkit::tk_window_visible(WindowHandle handle) const {
  const Window* window = find_window(handle);
  return window && window->visible;
}

void Toolkit::tk_window_set_rect(WindowHandle handle, const gfx::Rect& outer) {
  if (!find_window(handle) || handle == kMainWindow) return;
  Window& window = windows_[handle.number()];
  const int smallest_height = 2 * Window::kFramePx + Window::kTitleBarPx +
                              (window.menu_bar ? Window::kMenuBarPx : 0);
  const int width = std::clamp(std::max(outer.width(), window.min_width_px), 2 * Window::kFramePx + 16,
                               surface_.width());
  const int height = std::clamp(std::max(outer.height(), std::max(window.min_height_px, smallest_height)),
                                smallest_height, surface_.height());
  const gfx::Rect placed = on_screen(gfx::Rect::from_size(outer.left, outer.top, width, height));
  if (!window.visible) {
    window.outer = placed;
    window.picture.clear();
    return;
  }
  keep_pictures();
  const bool same_size = placed.width() == window.outer.width() && placed.height() == window.outer.height();
  z_order_.erase(std::remove(z_order_.begin(), z_order_.end(), handle), z_order_.end());
  composite();
  window.outer = placed;
  z_order_.push_back(handle);
  if (same_size) {
    show_picture(window);
  } else {
    // A new size: the owner redraws the drawing area.
    paint_window_chrome(*painter_, window, true);
    if (window.menu_bar) paint_menu_bar(*painter_, *window.menu_bar, window.menu_bar_rect(), -1);
    clear_drawing_area(*painter_, window, painter_->theme().window_content);
    store_picture(window, window.outer);
  }
  if (current_ == handle) surface_.set_clip(window.drawing_area());
}

void Toolkit::tk_window_set_title(WindowHandle handle, std::string_view title) {
  if (!find_window(handle)) return;
  Window& window = windows_[handle.number()];
  window.title = std::string(title);
  if (!window.visible) return;
  keep_pictures();
  painter_->fill(window.title_bar(), painter_->theme().title_bar);
  painter_->centred_text(window.title_bar(), window.title, painter_->theme().title_text);
  store_picture(window, window.title_bar());
  composite();
}

void Toolkit::tk_window_hide(WindowHandle handle) {
  if (!find_window(handle) || handle == kMainWindow) return;
  Window& window = windows_[handle.number()];
  if (!window.visible) return;
  keep_pictures();
  window.visible = false;
  z_order_.erase(std::remove(z_order_.begin(), z_order_.end(), handle), z_order_.end());
  composite();
  if (current_ == handle) tk_window_select(kMainWindow);
  transcript_.write("window", {"closed", std::to_string(handle.number()), window.title});
}

void Toolkit::tk_window_destroy(WindowHandle handle) {
  if (!find_window(handle) || handle == kMainWindow) return;
  tk_window_hide(handle);
  windows_[handle.number()] = Window{};
}

void Toolkit::tk_window_bring_forward(WindowHandle handle) {
  const Window* window = find_window(handle);
  if (!window || !window->visible) return;
  const auto place = std::find(z_order_.begin(), z_order_.end(), handle);
  bool covered = false;
  for (auto above = place + 1; above < z_order_.end(); ++above) {
    if (!windows_[above->number()].outer.intersect(window->outer).empty()) covered = true;
  }
  if (covered) raise(handle);
  tk_window_select(handle);
}

WindowHandle Toolkit::tk_top_window(std::optional<gfx::Point> point) const {
  for (auto level = z_order_.rbegin(); level != z_order_.rend(); ++level) {
    const Window& window = windows_[level->number()];
    if (!window.visible) continue;
    if (!point || window.outer.contains(*point)) return *level;
  }
  return kMainWindow;
}

void Toolkit::tk_window_resize() { drag_window(true); }

void Toolkit::tk_window_move() { drag_window(false); }

void Toolkit::drag_window(bool resize) {
  const WindowHandle handle = current_;
  if (!find_window(handle) || handle == kMainWindow || !windows_[handle.number()].visible) return;
  raise(handle);
  Window& window = windows_[handle.number()];
  const gfx::Rect original = window.outer;
  const gfx::Rect screen = surface_.bounds();
  gfx::Rect wanted = original;

  // Follows the mouse or the keys with the window itself.
  auto place = [&](gfx::Rect rect) {
    if (resize) {
      const int width = std::clamp(rect.width(), window.min_width_px, screen.width() - rect.left);
      const int height = std::clamp(rect.height(), window.min_height_px, screen.height() - rect.top);
      rect = gfx::Rect::from_size(rect.left, rect.top, std::max(width, 1), std::max(height, 1));
    } else {
      rect = on_screen(rect);
    }
    wanted = rect;
    if (resize) {
      // An outline shows the new size until the drag ends.
      z_order_.pop_back();
      composite();
      z_order_.push_back(handle);
      show_picture(window);
      painter_->frame(wanted, painter_->theme().selection);
    } else {
      z_order_.pop_back();
      composite();
      z_order_.push_back(handle);
      window.outer = wanted;
      show_picture(window);
    }
  };

  bool dragging = (input_->mouse().buttons & button_bit(MouseButton::left)) != 0;
  gfx::Point anchor = input_->mouse().position;
  gfx::Rect start = original;
  bool done = false;
  bool cancelled = false;
  while (!done) {
    const Event event = input_->next();
    switch (event.kind) {
      case EventKind::mouse_down:
        dragging = true;
        anchor = event.position;
        start = wanted;
        break;
      case EventKind::mouse_move:
        if (!dragging) break;
        if (resize) {
          place(gfx::Rect{start.left, start.top, start.right + event.position.x - anchor.x,
                          start.bottom + event.position.y - anchor.y});
        } else {
          place(gfx::Rect::from_size(start.left + event.position.x - anchor.x,
                                     start.top + event.position.y - anchor.y, start.width(), start.height()));
        }
        break;
      case EventKind::mouse_up:
        if (dragging) done = true;
        break;
      case EventKind::key: {
        int dx = 0;
        int dy = 0;
        if (event.is_key(Key::left)) dx = -kKeyStepPx;
        if (event.is_key(Key::right)) dx = kKeyStepPx;
        if (event.is_key(Key::up)) dy = -kKeyStepPx;
        if (event.is_key(Key::down)) dy = kKeyStepPx;
        if (dx != 0 || dy != 0) {
          if (resize) {
            place(gfx::Rect{wanted.left, wanted.top, wanted.right + dx, wanted.bottom + dy});
          } else {
            place(gfx::Rect::from_size(wanted.left + dx, wanted.top + dy, wanted.width(), wanted.height()));
          }
        } else if (event.is_key(Key::enter)) {
          done = true;
        } else if (event.is_key(Key::escape)) {
          done = true;
          cancelled = true;
        }
        break;
      }
      case EventKind::quit_request:
        done = true;
        cancelled = true;
        break;
      case EventKind::mouse_wheel:
      case EventKind::none: break;
    }
  }
  if (cancelled) wanted = original;
  if (resize) {
    window.outer = original;
    z_order_.pop_back();
    composite();
    z_order_.push_back(handle);
    show_picture(window);
    if (wanted != original) tk_window_set_rect(handle, wanted);
  } else if (wanted != window.outer || cancelled) {
    tk_window_set_rect(handle, wanted);
  }
  tk_window_select(handle);
}

}  // namespace tessary::tk
