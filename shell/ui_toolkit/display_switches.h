// The display switches: command-line words beginning with "/" or "-".
//   -headless          no window; input from the script
//   -script=FILE       the script to play (implies -headless)
//   -transcript=FILE   write the transcript
//   -mode=WxH          screen size in pixels (default 640x480)
//   -zoom=N            window scale for the SDL2 window (1 to 8)
// Names are compared without regard to case; other words are the program's.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tessary::tk {

struct DisplayOptions {
  bool headless = false;
  std::string script_path;
  std::string transcript_path;
  int width_px = 640;
  int height_px = 480;
  int zoom = 1;
};

struct SwitchParse {
  DisplayOptions options;
  std::vector<std::string> program_words;  // the words that are not switches, in order
  std::string error;                       // empty when every switch was understood
};

SwitchParse parse_display_switches(std::span<const std::string> words);

}  // namespace tessary::tk
