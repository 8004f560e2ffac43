#include "shell/ui_toolkit/prompt.h"

#include <algorithm>

#include "shell/ui_toolkit/input.h"

namespace tessary::tk {

PromptBox::PromptBox(std::string_view prompt, std::string_view text, int length)
    : Box(std::string()), field_(std::max(1, length)) {
  set_text(prompt);
  field_.set_text(text);
  field_.place_cursor_at_end();
}

int PromptBox::visible_chars() const { return std::min(field_.length(), kMaxVisibleChars); }

gfx::Point PromptBox::content_size(const Painter& painter) const {
  gfx::Point size = Box::content_size(painter);
  const int field_width = (visible_chars() + 1) * painter.char_width() + 4;
  size.x = std::max(size.x, field_width + 2 * kMarginPx + 2 * kFramePx);
  size.y += kFieldHeightPx + kMarginPx;
  return size;
}

gfx::Rect PromptBox::field_rect() const {
  const gfx::Rect body = body_rect();
  const int width = (visible_chars() + 1) * painter()->char_width() + 4;
  return gfx::Rect::from_size(body.left + kMarginPx, body.bottom - kMarginPx - kFieldHeightPx,
                              width, kFieldHeightPx);
}

void PromptBox::paint_body() {
  Box::paint_body();
  field_.paint(*painter(), field_rect(), true, Editing::editable);
}

int PromptBox::run(Input& input) {
  while (true) {
    const Event event = input.next();
    if (event.kind == EventKind::quit_request) return 0;
    if (event.kind == EventKind::mouse_down && field_rect().contains(event.position)) {
      field_.click(*painter(), field_rect(), event.position);
      field_.paint(*painter(), field_rect(), true, Editing::editable);
      continue;
    }
    if (event.is_key(Key::enter)) return 1;
    if (event.is_key(Key::escape)) return 0;
    if (field_.handle_key(event)) field_.paint(*painter(), field_rect(), true, Editing::editable);
  }
}

}  // namespace tessary::tk
