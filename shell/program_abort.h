// The controlled end of the program when it cannot go on. Every subsystem
// takes a ProgramAbort& instead of exiting on its own, so that the plot-file
// resident is reset, the text shown, the tables closed and the screen returned
// to text mode whichever part gives up.
#pragma once

#include <string_view>

namespace tessary::shell {

inline constexpr char kProgramAbortTitle[] = "Program Abort: ";

class ProgramAbort {
 public:
  virtual ~ProgramAbort() = default;

  // Resets the plot-file resident to the last handed-over drawing, shows
  // "Program Abort: " / `text` in a centred box, shuts the graphics down,
  // closes the drawing and project tables and ends the process with
  // `exit_code` (0 becomes 255). The hand-off file is left in place.
  // Never returns (a test double may throw instead).
  [[noreturn]] virtual void abort_program(int exit_code, std::string_view text) = 0;
};

// The process exit code the abort ends with: 0 becomes 255 (the -1 that the
// toolkit's exit receives), every other code is kept in the 0..255 range.
constexpr int abort_exit_code(int exit_code) {
  return exit_code == 0 ? 255 : (exit_code & 0xFF);
}

}  // namespace tessary::shell
