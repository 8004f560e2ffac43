// The keys the hand-off can type into the BIOS keyboard buffer in MAIN mode:
// 41 characters, each with the scan code of its key on the standard PC
// keyboard (US layout). Capital letters are typed as small letters; every
// other character has no key here and is skipped.
#pragma once

#include <optional>

#include "platform/keyboard_buffer.h"

namespace tessary::shell {

inline constexpr int kKeyboardTableSize = 41;
inline constexpr char kCarriageReturn = '\r';

// The keystroke that types `character`, or std::nullopt when it has no key in
// the table.
std::optional<platform::Keystroke> keystroke_for(char character);

}  // namespace tessary::shell
