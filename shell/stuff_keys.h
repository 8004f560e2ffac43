// Typing AutoCAD's main-menu answer into the BIOS keyboard buffer: the task
// digit, a carriage return, the drawing name and a carriage return. AutoCAD
// reads them when the program has ended, as if the user had typed them.
#pragma once

#include <string_view>

#include "platform/keyboard_buffer.h"

namespace tessary::shell {

// Main-menu tasks of AutoCAD that the hand-off answers with.
inline constexpr char kBeginNewDrawing = '1';
inline constexpr char kEditExistingDrawing = '2';

// Types `task_digit`, a carriage return, each character of `text` that has
// a key (capitals as small letters, others skipped) and a carriage return.
// The buffer holds 15 keystrokes: the name's characters stop while one place
// is left, so the closing carriage return always goes in and at most 12
// characters of the name survive; the rest is lost.
void stuff_keys(platform::KeyboardBuffer& buffer, char task_digit, std::string_view text);

}  // namespace tessary::shell
