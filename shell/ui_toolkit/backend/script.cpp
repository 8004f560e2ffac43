#include "shell/ui_toolkit/backend/script.h"

#include <cctype>
#include <charconv>
#include <string>

#include "shell/ui_toolkit/backend/typed_text.h"

namespace tessary::tk {
namespace {

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& character : result) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return result;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A text as it may stand in a message: control and non-ASCII bytes as "?".
std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& character : shown) {
    const unsigned char byte = static_cast<unsigned char>(character);
    if (byte < 32 || byte > 126) character = '?';
  }
  return shown;
}

struct NamedKey {
  const char* name;
  Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", Key::enter},         {"return", Key::enter},     {"escape", Key::escape},
    {"esc", Key::escape},          {"tab", Key::tab},          {"shift+tab", Key::shift_tab},
    {"backspace", Key::backspace}, {"delete", Key::delete_key}, {"del", Key::delete_key},
    {"home", Key::home},           {"end", Key::end},          {"pgup", Key::page_up},
    {"pageup", Key::page_up},      {"pgdn", Key::page_down},   {"pagedown", Key::page_down},
    {"up", Key::up},               {"down", Key::down},        {"left", Key::left},
    {"right", Key::right},         {"f1", Key::f1},            {"f2", Key::f2},
    {"f3", Key::f3},               {"f4", Key::f4},            {"f5", Key::f5},
    {"f6", Key::f6},               {"f7", Key::f7},            {"f8", Key::f8},
    {"f9", Key::f9},               {"f10", Key::f10},
};

// Whole numbers separated by blanks; false when there are not exactly `count`.
bool parse_numbers(std::string_view text, std::size_t count, std::vector<int>& numbers) {
  numbers.clear();
  text = trim(text);
  while (!text.empty()) {
    std::size_t end = 0;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view word = text.substr(0, end);
    int value = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return false;
    numbers.push_back(value);
    text = trim(text.substr(end));
  }
  return numbers.size() == count;
}

}  // namespace

std::optional<Event> parse_key_name(std::string_view name) {
  if (name.size() == 1) return Event::character_typed(name.front());
  const std::string wanted = lower(name);
  if (wanted == "space") return Event::character_typed(' ');
  for (const NamedKey& named : kNamedKeys) {
    if (wanted == named.name) return Event::key_press(named.key);
  }
  for (const auto& [prefix, key] : {std::pair{"alt+", Key::alt_letter}, std::pair{"ctrl+", Key::ctrl_letter}}) {
    const std::string_view start(prefix);
    if (wanted.size() == start.size() + 1 && wanted.compare(0, start.size(), start) == 0) {
      const unsigned char letter = static_cast<unsigned char>(name.back());
      if (!std::isalnum(letter)) return std::nullopt;
      return Event::key_press(key, static_cast<char>(std::toupper(letter)));
    }
  }
  return std::nullopt;
}

ScriptParse parse_script(std::string_view text, std::string name) {
  ScriptParse parse;
  Script script;
  script.name = name;
  int line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = trim(line);
    if (content.empty() || content.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    std::size_t verb_end = 0;
    while (verb_end < content.size() && !std::isspace(static_cast<unsigned char>(content[verb_end]))) ++verb_end;
    const std::string verb = lower(content.substr(0, verb_end));
    // The rest of the line after one blank; "type" keeps further blanks.
    std::string_view rest = line.substr(line.find_first_not_of(" \t"));
    rest = rest.substr(std::min(rest.size(), verb_end));
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    const std::string_view argument = trim(rest);

    ScriptCommand command;
    command.line_number = line_number;
    std::string problem;
    auto expect_numbers = [&](ScriptVerb verb_kind, std::size_t count, const char* form) {
      command.verb = verb_kind;
      if (!parse_numbers(argument, count, command.numbers)) problem = std::string("expected \"") + form + "\"";
    };
    if (verb == "key") {
      command.verb = ScriptVerb::key;
      if (const std::optional<Event> key = parse_key_name(argument)) {
        command.key = *key;
      } else {
        problem = argument.empty() ? "key needs a name" : "unknown key \"" + printable(argument) + "\"";
      }
    } else if (verb == "type") {
      command.verb = ScriptVerb::type;
      // Typed as the real window types it: UTF-8 to code page 437.
      command.argument = typed_text_to_cp437(rest);
    } else if (verb == "click") {
      expect_numbers(ScriptVerb::click, 2, "click X Y");
    } else if (verb == "rclick") {
      expect_numbers(ScriptVerb::rclick, 2, "rclick X Y");
    } else if (verb == "drag") {
      expect_numbers(ScriptVerb::drag, 4, "drag X1 Y1 X2 Y2");
    } else if (verb == "move") {
      expect_numbers(ScriptVerb::move, 2, "move X Y");
    } else if (verb == "press") {
      expect_numbers(ScriptVerb::press, 2, "press X Y");
    } else if (verb == "release") {
      expect_numbers(ScriptVerb::release, 2, "release X Y");
    } else if (verb == "mdrag") {
      expect_numbers(ScriptVerb::mdrag, 4, "mdrag X1 Y1 X2 Y2");
    } else if (verb == "wheel") {
      expect_numbers(ScriptVerb::wheel, 3, "wheel X Y N");
    } else if (verb == "wait") {
      expect_numbers(ScriptVerb::wait, 1, "wait MS");
      if (problem.empty() && command.numbers[0] < 0) problem = "wait needs a time of 0 or more";
    } else if (verb == "shot" || verb == "text") {
      command.verb = verb == "shot" ? ScriptVerb::shot : ScriptVerb::text;
      command.argument = std::string(argument);
      if (argument.empty()) problem = verb + " needs a file name";
    } else {
      problem = "unknown command \"" + printable(content.substr(0, verb_end)) + "\"";
    }
    if (problem.empty()) {
      script.commands.push_back(std::move(command));
    } else {
      parse.errors.push_back(name + " line " + std::to_string(line_number) + ": " + problem);
    }
    if (end == text.size()) break;
  }
  if (parse.errors.empty()) parse.script = std::move(script);
  return parse;
}

}  // namespace tessary::tk
