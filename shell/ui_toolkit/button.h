// A push button: a raised light-grey panel with its text centred and the
// hot-key letter underlined; the focused button has a frame in the selection
// colour, a button that cannot be chosen shows its text greyed.
#pragma once

#include <string_view>

#include "shell/ui_toolkit/event/event.h"
#include "shell/ui_toolkit/painter.h"

namespace tessary::tk {

enum class ButtonLook {
  normal,
  focused,
  pressed,
  unavailable,
};

void paint_button(Painter& painter, const gfx::Rect& rect, std::string_view text, char hot_key,
                  ButtonLook look);

// The hot key of an item text: `given` upper-cased, or when it is 0 the
// first letter or digit of `text`.
char effective_hot_key(std::string_view text, char given);

// The hot key a key event asks for: a plain letter or digit, or Alt+letter,
// upper-cased; 0 for other keys.
char hot_key_of(const Event& event);

}  // namespace tessary::tk
