// Message boxes and button boxes: a box with lines and a row of buttons
// that waits for the answer.
#pragma once

#include "shell/ui_toolkit/box.h"

namespace tessary::tk {

class Input;

// Runs an open box with buttons: the index of the button chosen by a click,
// its hot key, or Enter (on the focused button; Tab, Left and Right move the
// focus); -1 after Escape or a click outside the buttons. A box without
// buttons waits for any key or click and gives -1.
int run_button_box(Box& box, Input& input);

// The one button of a message box.
inline constexpr const char* kOkayButtonText = " Okay ";

}  // namespace tessary::tk
