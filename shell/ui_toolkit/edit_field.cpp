#include "shell/ui_toolkit/edit_field.h"

#include <algorithm>

namespace tessary::tk {
namespace {

constexpr int kInsetPx = 2;

}  // namespace

void EditField::set_length(int length) {
  length_ = std::max(0, length);
  set_text(text_);
}

void EditField::set_text(std::string_view text) {
  const std::size_t terminator = text.find('\0');
  if (terminator != std::string_view::npos) text = text.substr(0, terminator);
  text_ = std::string(text.substr(0, static_cast<std::size_t>(length_)));
  cursor_ = std::min<int>(cursor_, static_cast<int>(text_.size()));
  scroll_ = 0;
}

void EditField::place_cursor_at_end() {
  const std::size_t last = text_.find_last_not_of(' ');
  int position = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
  if (position >= length_ && length_ > 0) position = length_ - 1;
  place_cursor(position);
}

void EditField::place_cursor(int position) {
  cursor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
}

bool EditField::insert(char character) {
  if (static_cast<int>(text_.size()) >= length_) {
    // A full text gives up a trailing blank to make room.
    if (text_.empty() || text_.back() != ' ' || cursor_ >= length_) return false;
    text_.pop_back();
  }
  text_.insert(text_.begin() + cursor_, character);
  ++cursor_;
  return true;
}

bool EditField::handle_key(const Event& event) {
  if (event.kind != EventKind::key) return false;
  switch (event.key) {
    case Key::character:
      if (static_cast<unsigned char>(event.character) < 32) return false;
      insert(event.character);
      return true;
    case Key::backspace:
      if (cursor_ > 0) {
        text_.erase(static_cast<std::size_t>(cursor_ - 1), 1);
        --cursor_;
      }
      return true;
    case Key::delete_key:
      if (cursor_ < static_cast<int>(text_.size())) text_.erase(static_cast<std::size_t>(cursor_), 1);
      return true;
    case Key::home: cursor_ = 0; return true;
    case Key::end: place_cursor(static_cast<int>(text_.size())); return true;
    case Key::left:
      if (cursor_ > 0) --cursor_;
      return true;
    case Key::right:
      if (cursor_ < static_cast<int>(text_.size())) ++cursor_;
      return true;
    case Key::ctrl_letter:
      if (event.character == 'Y' || event.character == 'y') {
        text_.clear();
        cursor_ = 0;
        scroll_ = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

EditField::TextPlacement EditField::place_text(const gfx::Rect& box, int char_width) const {
  const int width = std::max(1, char_width);
  TextPlacement placement;
  if (length_ > 0 && length_ * width <= box.width()) {
    placement.whole_length_fits = true;
    placement.visible_chars = length_;
    placement.left_px = box.left + std::min(kInsetPx, (box.width() - length_ * width) / 2);
    return placement;
  }
  placement.visible_chars = std::max(1, (box.width() - 2 * kInsetPx) / width);
  placement.left_px = box.left + kInsetPx;
  return placement;
}

void EditField::keep_cursor_visible(const TextPlacement& placement) {
  const int visible_chars = placement.visible_chars;
  if (placement.whole_length_fits || visible_chars <= 0) {
    scroll_ = 0;
    return;
  }
  if (cursor_ < scroll_) scroll_ = cursor_;
  if (cursor_ >= scroll_ + visible_chars) scroll_ = cursor_ - visible_chars + 1;
  scroll_ = std::max(0, scroll_);
}

void EditField::click(const Painter& painter, const gfx::Rect& box, gfx::Point point) {
  const int column = (point.x - place_text(box, painter.char_width()).left_px) / std::max(1, painter.char_width());
  place_cursor(scroll_ + std::max(0, column));
}

void EditField::paint(Painter& painter, const gfx::Rect& box, bool focused, Editing editing) {
  const Theme& theme = painter.theme();
  painter.fill(box, editing == Editing::editable ? theme.field : theme.field_shown_only);
  painter.frame(box, focused ? theme.selection : theme.dark_edge);
  const gfx::Rect inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  const TextPlacement placement = place_text(box, painter.char_width());
  keep_cursor_visible(placement);
  const int visible_chars = placement.visible_chars;
  const int y = box.top + (box.height() - painter.char_height()) / 2;
  const int x = placement.left_px;
  const std::string shown = text_.substr(std::min<std::size_t>(scroll_, text_.size()),
                                         static_cast<std::size_t>(visible_chars));
  // A box sized to exactly its characters has no room for an inset: its
  // text may touch the frame rather than lose a character.
  painter.text({x, y}, shown, theme.normal_text, placement.whole_length_fits ? box : inner);
  if (focused && editing == Editing::editable) {
    const int cursor_column = std::min(cursor_ - scroll_, visible_chars - 1);
    const int cursor_x = x + std::max(0, cursor_column) * painter.char_width();
    const gfx::Rect caret{cursor_x, y + painter.char_height() - 2, cursor_x + painter.char_width(),
                          y + painter.char_height()};
    painter.fill(caret.intersect(inner), theme.light_edge);
  }
}

}  // namespace tessary::tk
