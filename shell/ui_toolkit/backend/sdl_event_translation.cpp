#include "shell/ui_toolkit/backend/sdl_event_translation.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "shell/ui_toolkit/backend/typed_text.h"

namespace tessary::tk {
namespace {

std::optional<Key> named_key(SDL_Keycode sym, bool shift) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_TAB: return shift ? Key::shift_tab : Key::tab;
    case SDLK_BACKSPACE: return Key::backspace;
    case SDLK_DELETE: return Key::delete_key;
    case SDLK_HOME: return Key::home;
    case SDLK_END: return Key::end;
    case SDLK_PAGEUP: return Key::page_up;
    case SDLK_PAGEDOWN: return Key::page_down;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_F1: return Key::f1;
    case SDLK_F2: return Key::f2;
    case SDLK_F3: return Key::f3;
    case SDLK_F4: return Key::f4;
    case SDLK_F5: return Key::f5;
    case SDLK_F6: return Key::f6;
    case SDLK_F7: return Key::f7;
    case SDLK_F8: return Key::f8;
    case SDLK_F9: return Key::f9;
    case SDLK_F10: return Key::f10;
    default: return std::nullopt;
  }
}

// With Num Lock off the keypad is the PC's cursor block; with it on the
// digits arrive as typed text.
std::optional<Key> keypad_key(SDL_Keycode sym, bool num_lock) {
  if (num_lock) return std::nullopt;
  switch (sym) {
    case SDLK_KP_7: return Key::home;
    case SDLK_KP_8: return Key::up;
    case SDLK_KP_9: return Key::page_up;
    case SDLK_KP_4: return Key::left;
    case SDLK_KP_6: return Key::right;
    case SDLK_KP_1: return Key::end;
    case SDLK_KP_2: return Key::down;
    case SDLK_KP_3: return Key::page_down;
    case SDLK_KP_PERIOD: return Key::delete_key;
    default: return std::nullopt;
  }
}

// The letter or digit a key carries, upper case, for Alt and Ctrl keys.
std::optional<char> letter_or_digit(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<char>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<char>('0' + (sym - SDLK_0));
  return std::nullopt;
}


MouseButton button_of(std::uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return MouseButton::left;
    case SDL_BUTTON_RIGHT: return MouseButton::right;
    case SDL_BUTTON_MIDDLE: return MouseButton::middle;
    default: return MouseButton::none;
  }
}

}  // namespace

gfx::Point SdlEventTranslation::surface_point(int window_x, int window_y) const {
  return gfx::Point{std::clamp(window_x / zoom_, 0, width_px_ - 1),
                    std::clamp(window_y / zoom_, 0, height_px_ - 1)};
}

void SdlEventTranslation::translate_key(const SDL_KeyboardEvent& key, std::deque<Event>& out) {
  text_to_swallow_ = 0;
  const SDL_Keycode sym = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  const bool alt = (mod & KMOD_LALT) != 0;
  const bool right_alt = (mod & KMOD_RALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  Event event;
  if (const auto named = named_key(sym, shift)) {
    event = Event::key_press(*named);
  } else if (const auto keypad = keypad_key(sym, (mod & KMOD_NUM) != 0)) {
    event = Event::key_press(*keypad);
  } else if (const auto letter = letter_or_digit(sym); letter && (alt || ctrl)) {
    event = Event::key_press(alt ? Key::alt_letter : Key::ctrl_letter, *letter);
    // Some window systems also type the letter; that text is not a keystroke.
    text_to_swallow_ = *letter;
  } else if (letter && right_alt) {
    // The right Alt key is AltGr on many keyboards, typing "@" or "\\": wait
    // for the text it types to tell.
    right_alt_key_ = Event::key_press(Key::alt_letter, *letter);
    right_alt_key_->position = last_position_;
    right_alt_key_->buttons = buttons_;
    return;
  } else {
    return;  // a printable key: its character comes as text input
  }
  event.position = last_position_;
  event.buttons = buttons_;
  out.push_back(event);
}

void SdlEventTranslation::translate_text(const char* utf8, std::deque<Event>& out) {
  // Whether the text is just `letter` (in either case), as a key types it.
  auto is_letter = [&](char letter) {
    return utf8[0] != 0 && utf8[1] == 0 &&
           std::toupper(static_cast<unsigned char>(utf8[0])) == static_cast<unsigned char>(letter);
  };
  if (text_to_swallow_ != 0) {
    const char letter = text_to_swallow_;
    text_to_swallow_ = 0;
    if (is_letter(letter)) return;  // the Alt or Ctrl key event was given
  }
  if (right_alt_key_) {
    // The key's own letter: right Alt is Alt. Anything else: AltGr typed it.
    const Event held = *right_alt_key_;
    right_alt_key_.reset();
    if (is_letter(held.character)) {
      out.push_back(held);
      return;
    }
  }
  for (const char character : typed_text_to_cp437(utf8)) {
    Event event = Event::character_typed(character);
    event.position = last_position_;
    event.buttons = buttons_;
    out.push_back(event);
  }
}

void SdlEventTranslation::flush(std::deque<Event>& out) {
  if (!right_alt_key_) return;
  out.push_back(*right_alt_key_);
  right_alt_key_.reset();
}

void SdlEventTranslation::translate(const SDL_Event& event, std::deque<Event>& out) {
  // A held right-Alt key that typed nothing was an Alt key; text typed after
  // another event is typed text.
  if (event.type != SDL_TEXTINPUT && event.type != SDL_KEYUP) {
    flush(out);
    if (event.type != SDL_KEYDOWN) text_to_swallow_ = 0;
  }
  switch (event.type) {
    case SDL_QUIT: {
      Event quit;
      quit.kind = EventKind::quit_request;
      quit.position = last_position_;
      out.push_back(quit);
      return;
    }
    case SDL_KEYDOWN:
      translate_key(event.key, out);
      return;
    case SDL_TEXTINPUT:
      translate_text(event.text.text, out);
      return;
    case SDL_MOUSEMOTION:
      last_position_ = surface_point(event.motion.x, event.motion.y);
      out.push_back(Event::mouse(EventKind::mouse_move, last_position_, MouseButton::none, buttons_));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const MouseButton button = button_of(event.button.button);
      if (button == MouseButton::none) return;
      last_position_ = surface_point(event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down) {
        buttons_ |= button_bit(button);
      } else {
        buttons_ &= ~button_bit(button);
      }
      out.push_back(Event::mouse(down ? EventKind::mouse_down : EventKind::mouse_up, last_position_,
                                 button, buttons_));
      return;
    }
    case SDL_MOUSEWHEEL: {
      int steps = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) return;
      out.push_back(Event::wheel(last_position_, steps, buttons_));
      return;
    }
    default:
      return;
  }
}

}  // namespace tessary::tk
