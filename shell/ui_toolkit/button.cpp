#include "shell/ui_toolkit/button.h"

#include <cctype>

namespace tessary::tk {

char effective_hot_key(std::string_view text, char given) {
  if (given != 0) return static_cast<char>(std::toupper(static_cast<unsigned char>(given)));
  for (const char character : text) {
    if (std::isalnum(static_cast<unsigned char>(character))) {
      return static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
  }
  return 0;
}

char hot_key_of(const Event& event) {
  if (event.kind != EventKind::key) return 0;
  if (event.key != Key::character && event.key != Key::alt_letter) return 0;
  const unsigned char character = static_cast<unsigned char>(event.character);
  if (!std::isalnum(character)) return 0;
  return static_cast<char>(std::toupper(character));
}

void paint_button(Painter& painter, const gfx::Rect& rect, std::string_view text, char hot_key,
                  ButtonLook look) {
  const Theme& theme = painter.theme();
  painter.fill(rect, theme.face);
  painter.frame(rect, theme.outline);
  const gfx::Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  painter.bevel(inner, look == ButtonLook::pressed ? Bevel::sunken : Bevel::raised);
  if (look == ButtonLook::focused) {
    const gfx::Rect focus{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3};
    painter.frame(focus, theme.selection);
  }
  const int colour = look == ButtonLook::unavailable ? theme.disabled_text : theme.menu_text;
  const int shift = look == ButtonLook::pressed ? 1 : 0;
  const int x = rect.left + (rect.width() - painter.text_width(text)) / 2 + shift;
  const int y = rect.top + (rect.height() - painter.char_height()) / 2 + shift;
  const char shown_hot_key = look == ButtonLook::unavailable ? 0 : hot_key;
  painter.text_with_hot_key({x, y}, text, shown_hot_key, colour, theme.hot_key_text, inner);
}

}  // namespace tessary::tk
