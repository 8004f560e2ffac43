#include "shell/shell_abort.h"

#include <string>

namespace tessary::shell {

void ShellProgramAbort::abort_program(int exit_code, std::string_view text) {
  const std::string message(text);
  const int code = exit_code == 0 ? -1 : exit_code;
  // A failure inside the abort's own steps (closing the tables, reading the
  // check-out record) ends the program at once.
  if (!aborting_) {
    aborting_ = true;
    plot_reset_.reset();
    toolkit_.tk_message(tk::kCentred, tk::kCentred, kProgramAbortTitle, message);
    if (tables_ != nullptr) tables_->close_tables();
    if (keyboard_ != nullptr) keyboard_->hand_over_to_environment();
  }
  // The toolkit returns the screen to text mode, prints the text and exits
  // (-1 gives exit code 255); the hand-off file stays.
  toolkit_.tk_exit(message, code);
}

}  // namespace tessary::shell
