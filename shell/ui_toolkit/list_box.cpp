#include "shell/ui_toolkit/list_box.h"

#include <algorithm>
#include <cctype>

#include "shell/ui_toolkit/button.h"
#include "shell/ui_toolkit/input.h"

namespace tessary::tk {
namespace {

constexpr int kRowGapPx = 2;
constexpr int kScrollBarPx = 12;
constexpr int kEntryHeightPx = 20;
constexpr int kMarkColumnChars = 2;

std::vector<BoxButton> standard_buttons() {
  return {BoxButton{" Okay ", 'O'}, BoxButton{"Cancel", 'C'}};
}

bool starts_with_without_case(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t index = 0; index < prefix.size(); ++index) {
    if (std::toupper(static_cast<unsigned char>(text[index])) !=
        std::toupper(static_cast<unsigned char>(prefix[index]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

ListBox::ListBox(std::string title, int rows, std::vector<BoxButton> buttons, int item_width_chars,
                 int button_width_chars, int entry_width_chars, Editing entry_editing)
    : Box(std::move(title)),
      rows_(std::max(1, rows)),
      item_width_chars_(std::max(1, item_width_chars)),
      entry_width_chars_(std::max(0, entry_width_chars)),
      entry_editing_(entry_editing),
      entry_(std::max(0, entry_width_chars)) {
  set_buttons(buttons.empty() ? standard_buttons() : std::move(buttons));
  fixed_button_width_chars_ = button_width_chars < 0 ? 8 : button_width_chars;
}

void ListBox::set_mark_column(bool shown) { marked_ = shown; }

int ListBox::mark_column_px() const {
  return marked_ && painter() ? kMarkColumnChars * painter()->char_width() : 0;
}

gfx::Point ListBox::content_size(const Painter& painter) const {
  gfx::Point size = Box::content_size(painter);
  const int mark_px = marked_ ? kMarkColumnChars * painter.char_width() : 0;
  const int rows_width = mark_px + item_width_chars_ * painter.char_width() + 8 + kScrollBarPx;
  const int entry_width = entry_width_chars_ * painter.char_width() + 6;
  const int inner_width = std::max({rows_width, entry_width, size.x - 2 * kFramePx - 2 * kMarginPx});
  int height = title_bar_height() + kMarginPx;
  if (entry_width_chars_ > 0) height += kEntryHeightPx + kMarginPx;
  height += rows_ * (painter.char_height() + kRowGapPx) + 4;
  height += kMarginPx + kButtonHeightPx + kMarginPx;
  return {inner_width + 2 * kMarginPx + 2 * kFramePx, height + 2 * kFramePx};
}

gfx::Rect ListBox::entry_rect() const {
  if (!has_entry_line() || !painter()) return {};
  const gfx::Rect body = body_rect();
  return gfx::Rect::from_size(body.left + kMarginPx, body.top + kMarginPx,
                              entry_width_chars_ * painter()->char_width() + 6, kEntryHeightPx);
}

gfx::Rect ListBox::rows_rect() const {
  const gfx::Rect body = body_rect();
  const int top = body.top + kMarginPx + (has_entry_line() ? kEntryHeightPx + kMarginPx : 0);
  const int height = rows_ * (painter()->char_height() + kRowGapPx) + 4;
  return gfx::Rect{body.left + kMarginPx, top, body.right - kMarginPx, top + height};
}

gfx::Rect ListBox::row_rect(int row) const {
  const gfx::Rect area = rows_rect();
  const int pitch = painter()->char_height() + kRowGapPx;
  const int top = area.top + 2 + row * pitch;
  return gfx::Rect{area.left + 2, top, area.right - 2 - kScrollBarPx, top + pitch};
}

void ListBox::paint_body() {
  Box::paint_body();
  if (has_entry_line()) {
    entry_.paint(*painter(), entry_rect(), entry_editing_ == Editing::editable, entry_editing_);
  }
  paint_rows();
}

void ListBox::paint_row(int row) {
  Painter& painter = *this->painter();
  const Theme& theme = painter.theme();
  const gfx::Rect rect = row_rect(row);
  const int index = first_visible_ + row;
  const bool selected = index == selected_ && index < count_;
  painter.fill(rect, selected ? theme.selection : theme.field);
  if (index >= count_) return;
  const int colour = selected ? theme.selected_text : theme.normal_text;
  const int y = rect.top + kRowGapPx / 2;
  int x = rect.left + 2;
  if (marked_) {
    const char mark = marked_items_[static_cast<std::size_t>(index)].mark;
    painter.text({x, y}, std::string(1, mark == 0 ? ' ' : mark), colour, rect);
    x += mark_column_px();
  }
  const std::string& text = marked_ ? marked_items_[static_cast<std::size_t>(index)].text
                                    : items_[static_cast<std::size_t>(index)];
  const std::string_view shown = std::string_view(text).substr(
      0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(item_width_chars_)));
  painter.text({x, y}, shown, colour, rect);
}

void ListBox::paint_rows() {
  Painter& painter = *this->painter();
  const Theme& theme = painter.theme();
  const gfx::Rect area = rows_rect();
  painter.fill(area, theme.field);
  painter.frame(area, theme.dark_edge);
  for (int row = 0; row < rows_; ++row) paint_row(row);
  // The scroll bar: the thumb shows which part of the items is in view.
  const gfx::Rect bar{area.right - 1 - kScrollBarPx, area.top + 1, area.right - 1, area.bottom - 1};
  painter.fill(bar, theme.dark_edge);
  if (count_ > rows_) {
    const int height = bar.height();
    const int thumb_height = std::max(8, height * rows_ / count_);
    const int travel = height - thumb_height;
    const int top = bar.top + (count_ - rows_ > 0 ? travel * first_visible_ / (count_ - rows_) : 0);
    painter.panel(gfx::Rect{bar.left, top, bar.right, top + thumb_height}, theme.face);
  } else {
    painter.panel(bar, theme.face);
  }
}

void ListBox::keep_in_range(int count) {
  if (count <= 0) {
    selected_ = 0;
    first_visible_ = 0;
    return;
  }
  selected_ = std::clamp(selected_, 0, count - 1);
  first_visible_ = std::clamp(first_visible_, 0, std::max(0, count - rows_));
  if (selected_ < first_visible_) first_visible_ = selected_;
  if (selected_ >= first_visible_ + rows_) first_visible_ = selected_ - rows_ + 1;
}

void ListBox::update_entry_from_selection() {
  if (!has_entry_line() || count_ <= 0) return;
  const std::string& text = marked_ ? marked_items_[static_cast<std::size_t>(selected_)].text
                                    : items_[static_cast<std::size_t>(selected_)];
  entry_.set_text(text);
  entry_.place_cursor_at_end();
  entry_from_selection_ = true;
}

int ListBox::run(Input& input, std::span<const std::string> items, int count, int& first_visible,
                 int& selected) {
  items_ = items;
  marked_items_ = {};
  count_ = std::clamp(count, 0, static_cast<int>(items.size()));
  return run_rows(input, count_, first_visible, selected);
}

int ListBox::run_marked(Input& input, std::span<MarkedItem> items, int count, int& first_visible,
                        int& selected) {
  if (!marked_) {
    marked_ = true;
    if (is_open()) {
      Painter& painter = *this->painter();
      const gfx::Point corner{rect().left, rect().top};
      close();
      open(painter, corner.x, corner.y);
    }
  }
  marked_items_ = items;
  items_ = {};
  count_ = std::clamp(count, 0, static_cast<int>(items.size()));
  return run_rows(input, count_, first_visible, selected);
}

int ListBox::run_rows(Input& input, int count, int& first_visible, int& selected) {
  first_visible_ = first_visible;
  selected_ = selected;
  keep_in_range(count);
  update_entry_from_selection();
  if (is_open()) redraw();
  const int first_result = rows_ + 2;
  const int cancel_result = buttons().size() >= 2 ? rows_ + 3 : -1;
  auto finish = [&](int result) {
    first_visible = first_visible_;
    selected = selected_;
    return result;
  };
  auto move_to = [&](int index) {
    selected_ = index;
    keep_in_range(count);
    update_entry_from_selection();
    redraw();
  };
  auto toggle_mark = [&](int index) {
    if (!marked_ || index < 0 || index >= count) return;
    char& mark = marked_items_[static_cast<std::size_t>(index)].mark;
    mark = mark == '+' ? ' ' : '+';
  };
  while (true) {
    const Event event = input.next();
    if (event.kind == EventKind::quit_request) return finish(cancel_result);
    if (event.kind == EventKind::mouse_down) {
      const int button = button_at(event.position);
      if (button >= 0) {
        paint_button(button, false, true);
        return finish(first_result + button);
      }
      const gfx::Rect area = rows_rect();
      if (!area.contains(event.position)) continue;
      if (event.position.x >= area.right - 1 - kScrollBarPx) {
        const int step = event.position.y < area.top + area.height() / 2 ? -rows_ : rows_;
        first_visible_ += step;
        move_to(selected_ + step);
        continue;
      }
      int row = 0;
      while (row < rows_ && !row_rect(row).contains(event.position)) ++row;
      const int index = first_visible_ + row;
      if (row >= rows_ || index >= count) continue;
      if (marked_ && event.position.x < row_rect(row).left + 2 + mark_column_px()) {
        toggle_mark(index);
        move_to(index);
        continue;
      }
      if (index == selected_ && event.button == MouseButton::left) return finish(first_result);
      move_to(index);
      continue;
    }
    if (event.kind != EventKind::key) continue;
    if (event.is_key(Key::enter)) return finish(first_result);
    if (event.is_key(Key::escape)) return finish(cancel_result);
    if (event.is_key(Key::up)) { move_to(selected_ - 1); continue; }
    if (event.is_key(Key::down)) { move_to(selected_ + 1); continue; }
    if (event.is_key(Key::page_up)) { first_visible_ -= rows_; move_to(selected_ - rows_); continue; }
    if (event.is_key(Key::page_down)) { first_visible_ += rows_; move_to(selected_ + rows_); continue; }
    if (event.is_key(Key::home)) { move_to(0); continue; }
    if (event.is_key(Key::end)) { move_to(count - 1); continue; }
    if (marked_ && event.is_character(' ')) {
      toggle_mark(selected_);
      paint_row(selected_ - first_visible_);
      continue;
    }
    const bool entry_editable = has_entry_line() && entry_editing_ == Editing::editable;
    if (event.key == Key::alt_letter || !entry_editable) {
      const int button = button_for_key(event);
      if (button >= 0) return finish(first_result + button);
      continue;
    }
    if (entry_from_selection_ && event.key == Key::character) entry_.set_text("");
    entry_from_selection_ = false;
    if (entry_.handle_key(event)) {
      // The highlight follows the typed text to the first item it begins.
      const std::string& typed = entry_.text();
      for (int index = 0; index < count && !typed.empty(); ++index) {
        const std::string& text = marked_ ? marked_items_[static_cast<std::size_t>(index)].text
                                          : items_[static_cast<std::size_t>(index)];
        if (starts_with_without_case(text, typed)) {
          selected_ = index;
          keep_in_range(count);
          break;
        }
      }
      paint_rows();
      entry_.paint(*painter(), entry_rect(), true, entry_editing_);
    }
  }
}

}  // namespace tessary::tk
