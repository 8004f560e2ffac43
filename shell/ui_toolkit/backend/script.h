// The headless script: one command a line, "#" starts a comment line.
//   key NAME            a key: a character, Enter, Escape, Tab, Shift+Tab,
//                       Backspace, Delete, Home, End, PgUp, PgDn, Up, Down,
//                       Left, Right, Space, F1..F10, Alt+X, Ctrl+X
//   type TEXT           each character of the rest of the line
//   click X Y           left press and release at X, Y
//   rclick X Y          the same with the right (pop-up) button
//   drag X1 Y1 X2 Y2    left press at X1, Y1, moves, release at X2, Y2
//   move X Y            the mouse moves to X, Y
//   press X Y           left press at X, Y (held until release)
//   release X Y         left release at X, Y
//   mdrag X1 Y1 X2 Y2   the same as drag with the middle button
//   wheel X Y N         the wheel turns N notches at X, Y (positive: away
//                       from the user)
//   wait MS             MS milliseconds of virtual time without input
//   shot FILE.png       the screen as a PNG file
//   text FILE           the visible texts: x, y, colour, text (tab-separated)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ui_toolkit/event/event.h"

namespace tessary::tk {

enum class ScriptVerb {
  key,
  type,
  click,
  rclick,
  drag,
  move,
  press,
  release,
  mdrag,
  wheel,
  wait,
  shot,
  text,
};

struct ScriptCommand {
  ScriptVerb verb = ScriptVerb::key;
  int line_number = 0;
  Event key{};              // key
  std::string argument;     // type: the text; shot, text: the file
  // click, rclick, move, press, release: x y; drag, mdrag: x1 y1 x2 y2;
  // wheel: x y notches; wait: ms
  std::vector<int> numbers;
};

struct Script {
  std::string name;  // shown in messages (the file name)
  std::vector<ScriptCommand> commands;
};

struct ScriptParse {
  std::optional<Script> script;
  // "NAME line N: what is wrong", one per bad line.
  std::vector<std::string> errors;
};

ScriptParse parse_script(std::string_view text, std::string name);

// A key name of the script ("Enter", "Alt+X", "a"), or std::nullopt.
std::optional<Event> parse_key_name(std::string_view name);

}  // namespace tessary::tk
