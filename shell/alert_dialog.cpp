#include "shell/alert_dialog.h"

namespace tessary::shell {

AlertAnswer AlertDialog::ask(std::string_view first_line, std::string_view second_line) {
  // Style 7 carries the Alert colour (AC), so the lines show in it.
  const int chosen = toolkit_.tk_button_box(
      "Alert", {std::string(first_line), std::string(second_line)},
      {tk::BoxButton{" Yes ", 'Y'}, tk::BoxButton{" No ", 'N'}}, tk::kCentred, tk::kCentred,
      tk::Style::dialog_text);
  const AlertAnswer answer = chosen == 0   ? AlertAnswer::yes
                            : chosen == 1 ? AlertAnswer::no
                                          : AlertAnswer::cancelled;
  const char* answer_word = answer == AlertAnswer::yes ? "yes"
                            : answer == AlertAnswer::no ? "no"
                                                        : "escape";
  toolkit_.tk_transcript("alert", {std::string(first_line), std::string(second_line), answer_word});
  return answer;
}

}  // namespace tessary::shell
