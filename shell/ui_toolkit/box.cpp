#include "shell/ui_toolkit/box.h"

#include <algorithm>

#include "shell/ui_toolkit/button.h"

namespace tessary::tk {

Box::Box(std::string title, int width_px, int height_px)
    : title_(std::move(title)), width_px_(std::max(0, width_px)), height_px_(std::max(0, height_px)) {}

Box::~Box() {
  if (open_) close();
}

void Box::set_size(int width_px, int height_px) {
  width_px_ = std::max(0, width_px);
  height_px_ = std::max(0, height_px);
}

void Box::set_text(std::string_view text) {
  lines_.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines_.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

int Box::text_colour() const {
  return painter_ ? painter_->theme().style_colour(text_style_) : 14;
}

int Box::button_width(const Painter& painter, int index) const {
  const std::string& text = buttons_.at(index).text;
  if (fixed_button_width_chars_) {
    const int chars = std::max<int>(*fixed_button_width_chars_, static_cast<int>(text.size()));
    return chars * painter.char_width() + 2 * painter.char_width();
  }
  const int chars = std::max<int>(6, static_cast<int>(text.size()));
  return chars * painter.char_width() + 2 * painter.char_width();
}

gfx::Point Box::content_size(const Painter& painter) const {
  int width = painter.text_width(title_) + 4 * kMarginPx;
  for (const std::string& line : lines_) width = std::max(width, painter.text_width(line));
  int buttons_width = 0;
  for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
    buttons_width += button_width(painter, index) + (index > 0 ? kButtonGapPx : 0);
  }
  width = std::max(width, buttons_width);
  int height = title_bar_height() + kMarginPx;
  height += static_cast<int>(lines_.size()) * (painter.char_height() + 2);
  if (!buttons_.empty()) height += kMarginPx + kButtonHeightPx;
  height += kMarginPx;
  return {width + 2 * kMarginPx + 2 * kFramePx, height + 2 * kFramePx};
}

void Box::open(Painter& painter, int x, int y) {
  if (open_) {
    redraw();
    return;
  }
  painter_ = &painter;
  const gfx::Point needed = content_size(painter);
  const gfx::Rect screen = painter.surface().bounds();
  const int width = std::min(std::max(width_px_, needed.x), screen.width());
  const int height = std::min(std::max(height_px_, needed.y), screen.height());
  int left = x < 0 ? (screen.width() - width) / 2 : x;
  int top = y < 0 ? (screen.height() - height) / 2 : y;
  // A box placed partly off the screen is moved back onto it, so that its
  // buttons can always be reached.
  left = std::clamp(left, 0, screen.width() - width);
  top = std::clamp(top, 0, screen.height() - height);
  rect_ = gfx::Rect::from_size(left, top, width, height);
  saved_ = painter.surface().save_rect(rect_);
  open_ = true;
  redraw();
}

void Box::close() {
  if (!open_) return;
  painter_->surface().restore_rect(rect_, saved_);
  saved_.clear();
  open_ = false;
}

void Box::redraw() {
  if (!open_) return;
  paint_frame();
  painter_->fill(body_rect(), painter_->theme().dialog_body);
  paint_body();
}

gfx::Rect Box::body_rect() const {
  return gfx::Rect{rect_.left + kFramePx, rect_.top + kFramePx + title_bar_height(),
                   rect_.right - kFramePx, rect_.bottom - kFramePx};
}

void Box::paint_frame() {
  Painter& painter = *painter_;
  const Theme& theme = painter.theme();
  painter.fill(rect_, theme.face);
  painter.frame(rect_, theme.outline);
  painter.bevel(gfx::Rect{rect_.left + 1, rect_.top + 1, rect_.right - 1, rect_.bottom - 1},
                Bevel::raised);
  if (title_.empty()) return;
  const gfx::Rect bar{rect_.left + kFramePx, rect_.top + kFramePx, rect_.right - kFramePx,
                      rect_.top + kFramePx + kTitleBarPx};
  painter.fill(bar, theme.title_bar);
  painter.centred_text(bar, title_, theme.title_text);
}

void Box::place_buttons(int top) {
  button_rects_.clear();
  if (!painter_) return;
  int total = 0;
  for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
    total += button_width(*painter_, index) + (index > 0 ? kButtonGapPx : 0);
  }
  const gfx::Rect body = body_rect();
  int left = body.left + (body.width() - total) / 2;
  for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
    const int width = button_width(*painter_, index);
    button_rects_.push_back(gfx::Rect::from_size(left, top, width, kButtonHeightPx));
    left += width + kButtonGapPx;
  }
}

void Box::paint_body() {
  Painter& painter = *painter_;
  const gfx::Rect body = body_rect();
  int y = body.top + kMarginPx;
  for (const std::string& line : lines_) {
    painter.text({body.left + kMarginPx, y}, line, text_colour(), body);
    y += painter.char_height() + 2;
  }
  if (buttons_.empty()) return;
  place_buttons(body.bottom - kMarginPx - kButtonHeightPx);
  for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
    paint_button(index, false);
  }
}

gfx::Rect Box::button_rect(int index) const {
  if (index < 0 || index >= static_cast<int>(button_rects_.size())) return {};
  return button_rects_[index];
}

char Box::button_hot_key(int index) const {
  const BoxButton& button = buttons_.at(index);
  return effective_hot_key(button.text, button.hot_key);
}

void Box::paint_button(int index, bool focused, bool pressed) {
  if (!open_ || index < 0 || index >= static_cast<int>(button_rects_.size())) return;
  const ButtonLook look = pressed ? ButtonLook::pressed : focused ? ButtonLook::focused : ButtonLook::normal;
  tk::paint_button(*painter_, button_rects_[index], buttons_[index].text, button_hot_key(index), look);
}

int Box::button_at(gfx::Point point) const {
  for (int index = 0; index < static_cast<int>(button_rects_.size()); ++index) {
    if (button_rects_[index].contains(point)) return index;
  }
  return -1;
}

int Box::button_for_key(const Event& event) const {
  const char key = hot_key_of(event);
  if (key == 0) return -1;
  for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
    if (button_hot_key(index) == key) return index;
  }
  return -1;
}

}  // namespace tessary::tk
