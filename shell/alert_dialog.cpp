#include "shell/alert_dialog.h"

namespace tessary::shell {

AlertAnswer AlertDialog::ask(std::string_view first_line, std::string_view second_line) {
  // Style 7 carries the Alert colour (AC), so the lines show in it.
  const int chosen = toolkit_.tk_button_box(
      "Alert", {std::string(first_line), std::string(second_line)},
      {tk::BoxButton{" Yes ", 'Y'}, tk::BoxButton{" No ", 'N'}}, tk::kCentred, tk::kCentred,
      tk::kStyleDialogText);
  switch (chosen) {
    case 0:
      return AlertAnswer::yes;
    case 1:
      return AlertAnswer::no;
    default:
      return AlertAnswer::cancelled;
  }
}

}  // namespace tessary::shell
