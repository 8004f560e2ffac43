#include "shell/ui_toolkit/backend/sdl_event_translation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "shell/ui_toolkit/backend/headless_backend.h"
#include "shell/ui_toolkit/backend/script.h"

namespace tessary::tk {
namespace {

SDL_Event key_down(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event text_input(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  Key key;
  char character;
};

TEST(SdlEventTranslation, KeysBecomeTheKeysOfADosMenuProgram) {
  const KeyCase cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, Key::enter, 0},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, Key::enter, 0},
      {"Escape", SDLK_ESCAPE, KMOD_NONE, Key::escape, 0},
      {"Tab", SDLK_TAB, KMOD_NONE, Key::tab, 0},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, Key::shift_tab, 0},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Key::backspace, 0},
      {"Delete", SDLK_DELETE, KMOD_NONE, Key::delete_key, 0},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Key::page_down, 0},
      {"Up", SDLK_UP, KMOD_NONE, Key::up, 0},
      {"F1", SDLK_F1, KMOD_NONE, Key::f1, 0},
      {"F10", SDLK_F10, KMOD_NONE, Key::f10, 0},
      {"Alt+X", SDLK_x, KMOD_LALT, Key::alt_letter, 'X'},
      {"Alt+3", SDLK_3, KMOD_LALT, Key::alt_letter, '3'},
      {"Ctrl+C", SDLK_c, KMOD_LCTRL, Key::ctrl_letter, 'C'},
      {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, Key::up, 0},
      {"keypad 3 without Num Lock", SDLK_KP_3, KMOD_NONE, Key::page_down, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    SdlEventTranslation translation(640, 480, 1);
    std::deque<Event> out;
    translation.translate(key_down(c.sym, c.mod), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, EventKind::key);
    EXPECT_EQ(out[0].key, c.key);
    EXPECT_EQ(out[0].character, c.character);
  }
}

TEST(SdlEventTranslation, PrintableKeysWaitForTheirTypedText) {
  SdlEventTranslation translation(640, 480, 1);
  std::deque<Event> out;
  translation.translate(key_down(SDLK_a), out);
  translation.translate(key_down(SDLK_SPACE), out);
  translation.translate(key_down(SDLK_KP_8, KMOD_NUM), out);  // Num Lock on: typed "8"
  EXPECT_TRUE(out.empty());
  // Typed text arrives as code page 437 bytes; characters outside it are dropped.
  translation.translate(text_input("a \xC3\xA9\xE2\x82\xAC" "Z"), out);  // a, blank, e acute, euro, Z
  ASSERT_EQ(out.size(), 4u);
  EXPECT_TRUE(out[0].is_character('a'));
  EXPECT_TRUE(out[1].is_character(' '));
  EXPECT_TRUE(out[2].is_character('\x82'));
  EXPECT_TRUE(out[3].is_character('Z'));
}

TEST(SdlEventTranslation, TextTypedByAnAltKeyIsNotTypedAgain) {
  SdlEventTranslation translation(640, 480, 1);
  std::deque<Event> out;
  translation.translate(key_down(SDLK_f, KMOD_LALT), out);
  translation.translate(text_input("f"), out);  // swallowed: Alt+F was given
  translation.translate(text_input("f"), out);  // a second one is typed
  translation.translate(key_down(SDLK_x, KMOD_LCTRL), out);
  translation.translate(text_input("y"), out);  // not the key's letter: typed
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].key, Key::alt_letter);
  EXPECT_TRUE(out[1].is_character('f'));
  EXPECT_EQ(out[2].key, Key::ctrl_letter);
  EXPECT_TRUE(out[3].is_character('y'));
}

TEST(SdlEventTranslation, RightAltIsAltGrWhenItTypesAndAltOtherwise) {
  SdlEventTranslation translation(640, 480, 1);
  std::deque<Event> out;
  // AltGr+Q types "@" on a German keyboard.
  translation.translate(key_down(SDLK_q, KMOD_RALT), out);
  EXPECT_TRUE(out.empty());
  translation.translate(text_input("@"), out);
  translation.flush(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].is_character('@'));

  // Right Alt+F on a US keyboard types its own letter, or nothing at all.
  out.clear();
  translation.translate(key_down(SDLK_f, KMOD_RALT), out);
  translation.translate(text_input("f"), out);
  translation.translate(key_down(SDLK_d, KMOD_RALT), out);
  translation.flush(out);
  translation.translate(key_down(SDLK_e, KMOD_RALT), out);
  translation.translate(key_down(SDLK_ESCAPE), out);  // the next key gives it first
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].key, Key::alt_letter);
  EXPECT_EQ(out[0].character, 'F');
  EXPECT_EQ(out[1].character, 'D');
  EXPECT_EQ(out[2].character, 'E');
  EXPECT_EQ(out[3].key, Key::escape);
}

TEST(SdlEventTranslation, MousePositionsAreInSurfacePixelsAndStayOnTheSurface) {
  SdlEventTranslation translation(100, 50, 3);
  std::deque<Event> out;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 299;
  event.motion.y = 200;  // beyond the bottom: the window may be larger
  translation.translate(event, out);
  event = {};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 31;
  event.button.y = 17;
  translation.translate(event, out);
  event.type = SDL_MOUSEBUTTONUP;
  translation.translate(event, out);
  event.button.button = SDL_BUTTON_X1;  // not a button of the toolkit
  translation.translate(event, out);

  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, EventKind::mouse_move);
  EXPECT_EQ(out[0].position, (gfx::Point{99, 49}));
  EXPECT_EQ(out[1].kind, EventKind::mouse_down);
  EXPECT_EQ(out[1].position, (gfx::Point{10, 5}));
  EXPECT_EQ(out[1].buttons, button_bit(MouseButton::left));
  EXPECT_EQ(out[2].kind, EventKind::mouse_up);
  EXPECT_EQ(out[2].buttons, 0u);

  // The middle button (a drag pans a drawing) and the wheel at the mouse.
  event = {};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_MIDDLE;
  event.button.x = 60;
  event.button.y = 30;
  translation.translate(event, out);
  event = {};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = -2;
  translation.translate(event, out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[3].button, MouseButton::middle);
  EXPECT_EQ(out[3].buttons, button_bit(MouseButton::middle));
  EXPECT_EQ(out[4].kind, EventKind::mouse_wheel);
  EXPECT_EQ(out[4].wheel_steps, -2);
  EXPECT_EQ(out[4].position, (gfx::Point{20, 10}));
  event = {};
  event.type = SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_MIDDLE;
  event.button.x = 31;  // back where the left button was pressed
  event.button.y = 17;
  translation.translate(event, out);
  out.resize(3);

  // Keys carry the last mouse position.
  translation.translate(key_down(SDLK_ESCAPE), out);
  EXPECT_EQ(out.back().position, (gfx::Point{10, 5}));
}

}  // namespace
}  // namespace tessary::tk

namespace tessary::tk {
namespace {

// The headless script's "type" gives the characters that the real window
// gives for the same text typed on the keyboard: code page 437 bytes.
TEST(SdlEventTranslation, ScriptTypeTypesWhatTheWindowTypes) {
  const std::pair<const char*, std::string> cases[] = {
      {"abc", "abc"},
      {"M\xC3\xBCller", "M\x81ller"},            // u umlaut
      {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\x8E\x99\x9A\xE1"},  // A O U umlauts, sharp s
      {"5\xC2\xB0 \xC2\xB1", "5\xF8 \xF1"},        // degree, plus-minus
      {"\xE2\x82\xAC|\xE4\xB8\xAD", "|"},          // euro and a CJK letter are not in the code page
      {"\xC3", ""},                                // a cut sequence types nothing
  };
  for (const auto& [utf8, expected] : cases) {
    SCOPED_TRACE(utf8);
    SdlEventTranslation translation(640, 480, 1);
    std::deque<Event> window;
    translation.translate(text_input(utf8), window);
    std::string from_window;
    for (const Event& event : window) from_window.push_back(event.character);

    ScriptParse parse = parse_script(std::string("type ") + utf8 + "\n", "typed");
    ASSERT_TRUE(parse.script);
    HeadlessBackend backend(std::move(*parse.script));
    std::string from_script;
    while (std::optional<Event> event = backend.wait_event(0)) {
      ASSERT_EQ(event->kind, EventKind::key);
      from_script.push_back(event->character);
    }
    EXPECT_EQ(from_window, expected);
    EXPECT_EQ(from_script, expected);
  }
}

}  // namespace
}  // namespace tessary::tk
