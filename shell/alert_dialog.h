// The Alert box on the toolkit.
#pragma once

#include "shell/alert_box.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::shell {

class AlertDialog final : public AlertBox {
 public:
  // `toolkit` must outlive the dialog.
  explicit AlertDialog(tk::Toolkit& toolkit) : toolkit_(toolkit) {}
  AlertAnswer ask(std::string_view first_line, std::string_view second_line) override;

 private:
  tk::Toolkit& toolkit_;
};

}  // namespace tessary::shell
