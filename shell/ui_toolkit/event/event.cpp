#include "shell/ui_toolkit/event/event.h"

#include <cctype>
#include <string_view>

namespace tessary::tk {
namespace {

constexpr int kExtended = 256;

// BIOS scan codes of the letter keys, A to Z.
constexpr int kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

int alt_code(char letter) {
  const unsigned char upper = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(letter)));
  if (upper >= 'A' && upper <= 'Z') return kExtended + kLetterScanCodes[upper - 'A'];
  if (upper >= '1' && upper <= '9') return kExtended + 120 + (upper - '1');
  if (upper == '0') return kExtended + 129;
  return 0;
}

}  // namespace

int dos_key_code(const Event& event) {
  if (event.kind != EventKind::key) return 0;
  switch (event.key) {
    case Key::character: return static_cast<unsigned char>(event.character);
    case Key::enter: return 13;
    case Key::escape: return 27;
    case Key::tab: return 9;
    case Key::backspace: return 8;
    case Key::shift_tab: return kExtended + 15;
    case Key::delete_key: return kExtended + 83;
    case Key::home: return kExtended + 71;
    case Key::end: return kExtended + 79;
    case Key::page_up: return kExtended + 73;
    case Key::page_down: return kExtended + 81;
    case Key::up: return kExtended + 72;
    case Key::down: return kExtended + 80;
    case Key::left: return kExtended + 75;
    case Key::right: return kExtended + 77;
    case Key::f1: case Key::f2: case Key::f3: case Key::f4: case Key::f5:
    case Key::f6: case Key::f7: case Key::f8: case Key::f9: case Key::f10:
      return kExtended + 59 + (static_cast<int>(event.key) - static_cast<int>(Key::f1));
    case Key::alt_letter: return alt_code(event.character);
    case Key::ctrl_letter: {
      const int upper = std::toupper(static_cast<unsigned char>(event.character));
      return (upper >= 'A' && upper <= 'Z') ? upper - 'A' + 1 : 0;
    }
    case Key::none: return 0;
  }
  return 0;
}

}  // namespace tessary::tk
