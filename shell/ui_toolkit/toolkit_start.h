// Starting the toolkit from the command line: the display switches choose
// the backend (the SDL2 window, or the headless script player), the swap
// file and the transcript.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ui_toolkit/display_switches.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::tk {

inline constexpr const char* kNoDeviceMessage = "Mn Sys Err - FATAL - no valid device detected.";
inline constexpr const char* kInitGrafixMessage = "Mn Sys Err - FATAL - InitGrafix failed.";

struct StartResult {
  std::unique_ptr<Toolkit> toolkit;  // nullptr when the start failed
  int exit_code = 0;                 // the code to exit with when it failed
  std::string message;               // what to print when it failed
  std::vector<std::string> program_words;
};

// `words` are the command-line words after the program name. Failures:
// an unknown switch, a bad script or a transcript that cannot be created
// (kExitBadSwitch), no usable display or no font (kExitNoDisplay, with
// kNoDeviceMessage / kInitGrafixMessage).
StartResult start_toolkit(std::span<const std::string> words, std::string_view station);

// The same for main(): prints the message and exits on failure.
std::unique_ptr<Toolkit> start_toolkit_or_exit(int argc, char** argv, std::string_view station,
                                               std::vector<std::string>& program_words);

}  // namespace tessary::tk
