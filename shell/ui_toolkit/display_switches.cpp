#include "shell/ui_toolkit/display_switches.h"

#include <cctype>
#include <charconv>

namespace tessary::tk {
namespace {

constexpr int kMaxZoom = 8;
constexpr int kMinSidePx = 320;
constexpr int kMaxSidePx = 4096;

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& character : result) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return result;
}

bool whole_number(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

SwitchParse parse_display_switches(std::span<const std::string> words) {
  SwitchParse parse;
  DisplayOptions& options = parse.options;
  for (const std::string& word : words) {
    if (word.size() < 2 || (word.front() != '-' && word.front() != '/')) {
      parse.program_words.push_back(word);
      continue;
    }
    const std::string_view body = std::string_view(word).substr(1);
    const std::size_t equals = body.find('=');
    const std::string name = lower(body.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
    auto fail = [&](const std::string& why) {
      if (parse.error.empty()) parse.error = why;
    };
    if (name == "headless" && equals == std::string_view::npos) {
      options.headless = true;
    } else if (name == "script") {
      if (value.empty()) fail("The display switch " + word + " needs a file: -script=FILE.");
      options.script_path = std::string(value);
      options.headless = true;
    } else if (name == "transcript") {
      if (value.empty()) fail("The display switch " + word + " needs a file: -transcript=FILE.");
      options.transcript_path = std::string(value);
    } else if (name == "mode") {
      const std::size_t by = lower(value).find('x');
      int width = 0;
      int height = 0;
      if (by == std::string::npos || !whole_number(value.substr(0, by), width) ||
          !whole_number(value.substr(by + 1), height) || width < kMinSidePx || height < kMinSidePx ||
          width > kMaxSidePx || height > kMaxSidePx) {
        fail("The display switch " + word + " needs a size such as -mode=640x480 (320 to 4096 pixels a side).");
      } else {
        options.width_px = width;
        options.height_px = height;
      }
    } else if (name == "zoom") {
      int zoom = 0;
      if (!whole_number(value, zoom) || zoom < 1 || zoom > kMaxZoom) {
        fail("The display switch " + word + " needs a whole number from 1 to 8: -zoom=2.");
      } else {
        options.zoom = zoom;
      }
    } else {
      fail("Unknown display switch \"" + word +
           "\". Known: -headless, -script=FILE, -transcript=FILE, -mode=WxH, -zoom=N.");
    }
  }
  return parse;
}

}  // namespace tessary::tk
