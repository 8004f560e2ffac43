#include "shell/ui_toolkit/progress_box.h"

#include <algorithm>
#include <charconv>

namespace tessary::tk {
namespace {

constexpr int kBarHeightPx = 18;
constexpr int kBarWidthChars = 30;

int parse_number(std::string_view text, int fallback) {
  int value = fallback;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : fallback;
}

}  // namespace

ProgressBox::ProgressBox(std::string title, std::string_view bar_definition,
                         std::vector<std::string> lines)
    : Box(std::move(title)) {
  set_lines(std::move(lines));
  // "label:minimum:maximum"; missing parts keep 0 and 100.
  const std::size_t first = bar_definition.find(':');
  label_ = std::string(bar_definition.substr(0, first));
  if (first != std::string_view::npos) {
    const std::string_view rest = bar_definition.substr(first + 1);
    const std::size_t second = rest.find(':');
    minimum_ = parse_number(rest.substr(0, second), 0);
    if (second != std::string_view::npos) maximum_ = parse_number(rest.substr(second + 1), 100);
  }
  if (maximum_ <= minimum_) maximum_ = minimum_ + 1;
  value_ = minimum_;
}

void ProgressBox::set_value(int value) {
  value_ = std::clamp(value, minimum_, maximum_);
  if (is_open()) paint_bar();
}

gfx::Point ProgressBox::content_size(const Painter& painter) const {
  gfx::Point size = Box::content_size(painter);
  const int bar_width = painter.text_width(label_) + (kBarWidthChars + 6) * painter.char_width();
  size.x = std::max(size.x, bar_width + 2 * kMarginPx + 2 * kFramePx);
  size.y += kBarHeightPx + kMarginPx;
  return size;
}

gfx::Rect ProgressBox::bar_rect() const {
  const gfx::Rect body = body_rect();
  const int left = body.left + kMarginPx + painter()->text_width(label_) + painter()->char_width();
  const int width = kBarWidthChars * painter()->char_width();
  return gfx::Rect::from_size(left, body.top + kMarginPx, width, kBarHeightPx);
}

void ProgressBox::paint_body() {
  Painter& painter = *this->painter();
  const gfx::Rect body = body_rect();
  const gfx::Rect bar = bar_rect();
  painter.text({body.left + kMarginPx, bar.top + 1}, label_, text_colour(), body);
  const int line_top = bar.bottom + kMarginPx;
  int y = line_top;
  for (const std::string& line : lines()) {
    painter.text({body.left + kMarginPx, y}, line, text_colour(), body);
    y += painter.char_height() + 2;
  }
  paint_bar();
}

void ProgressBox::paint_bar() {
  Painter& painter = *this->painter();
  const Theme& theme = painter.theme();
  const gfx::Rect bar = bar_rect();
  painter.fill(bar, theme.field);
  painter.frame(bar, theme.face);
  const int span = maximum_ - minimum_;
  const int filled = (bar.width() - 4) * (value_ - minimum_) / span;
  if (filled > 0) {
    painter.fill(gfx::Rect{bar.left + 2, bar.top + 2, bar.left + 2 + filled, bar.bottom - 2},
                 theme.selection);
  }
  const std::string shown = std::to_string(value_);
  const gfx::Rect number{bar.right + painter.char_width(), bar.top,
                         bar.right + 5 * painter.char_width(), bar.bottom};
  painter.fill(number, theme.dialog_body);
  painter.text({number.left, bar.top + 1}, shown, text_colour(), number);
}

}  // namespace tessary::tk
