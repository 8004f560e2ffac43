// The toolkit's input event: one keystroke, mouse press, release or move, or
// the user's request to leave (the window's close button). Both backends
// translate their input into this type; the toolkit reads nothing else.
#pragma once

#include "shell/ui_toolkit/graphics/geometry.h"

namespace tessary::tk {

enum class EventKind {
  none,
  key,
  mouse_down,
  mouse_up,
  mouse_move,
  // The wheel turned by `wheel_steps` notches at `position` (positive: away
  // from the user).
  mouse_wheel,
  quit_request,
};

// Keys a DOS menu program tells apart. `character` carries a typed byte
// (code page 437, Space included) in Event::character; `alt_letter` and
// `ctrl_letter` carry the upper-case letter or digit there.
enum class Key {
  none,
  character,
  enter,
  escape,
  tab,
  shift_tab,
  backspace,
  delete_key,
  home,
  end,
  page_up,
  page_down,
  up,
  down,
  left,
  right,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  alt_letter,
  ctrl_letter,
};

// Mouse buttons, usable as bits of Event::buttons.
enum class MouseButton : unsigned {
  none = 0,
  left = 1,
  right = 2,  // the pop-up button
  middle = 4,
};

constexpr unsigned button_bit(MouseButton button) {
  return static_cast<unsigned>(button);
}

struct Event {
  EventKind kind = EventKind::none;
  Key key = Key::none;
  char character = 0;
  // Mouse position in surface pixels; backends also fill it for keys with the
  // last known position.
  gfx::Point position{};
  // For mouse_down / mouse_up: the button that changed.
  MouseButton button = MouseButton::none;
  // Buttons held after the event (bits of MouseButton).
  unsigned buttons = 0;
  // For mouse_wheel: notches turned, positive away from the user.
  int wheel_steps = 0;

  static Event key_press(Key key, char character = 0) {
    Event event;
    event.kind = EventKind::key;
    event.key = key;
    event.character = character;
    return event;
  }
  static Event character_typed(char character) {
    return key_press(Key::character, character);
  }
  static Event mouse(EventKind kind, gfx::Point position, MouseButton button,
                     unsigned buttons) {
    Event event;
    event.kind = kind;
    event.position = position;
    event.button = button;
    event.buttons = buttons;
    return event;
  }

  static Event wheel(gfx::Point position, int steps, unsigned buttons) {
    Event event;
    event.kind = EventKind::mouse_wheel;
    event.position = position;
    event.wheel_steps = steps;
    event.buttons = buttons;
    return event;
  }

  bool is_key(Key wanted) const { return kind == EventKind::key && key == wanted; }
  bool is_character(char wanted) const {
    return kind == EventKind::key && key == Key::character && character == wanted;
  }
};

// The code a DOS program's keyboard read gives for a key: the character for
// typed keys (Enter 13, Escape 27, Tab 9, Backspace 8), otherwise 256 + the
// BIOS scan code (F1 = 256 + 59, Up = 256 + 72, ...). Used by the "last input
// event" query.
int dos_key_code(const Event& event);

}  // namespace tessary::tk
