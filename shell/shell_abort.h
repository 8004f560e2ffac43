// The program abort on the toolkit: the one way a subsystem ends the program
// when it cannot go on.
#pragma once

#include <string_view>

#include "platform/keyboard_buffer.h"
#include "shell/plot_resident_reset.h"
#include "shell/program_abort.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_ports.h"

namespace tessary::shell {

class ShellProgramAbort final : public ProgramAbort {
 public:
  // All three must outlive the object.
  ShellProgramAbort(tk::Toolkit& toolkit, PlotResidentReset& plot_reset)
      : toolkit_(toolkit), plot_reset_(plot_reset) {}

  // Wired once the drawing store exists.
  void set_tables(TablesPort* tables) { tables_ = tables; }
  // The keyboard buffer handed over to the environment on the way out.
  void set_keyboard(const platform::KeyboardBuffer* keyboard) { keyboard_ = keyboard; }

  [[noreturn]] void abort_program(int exit_code, std::string_view text) override;

 private:
  tk::Toolkit& toolkit_;
  PlotResidentReset& plot_reset_;
  TablesPort* tables_ = nullptr;
  const platform::KeyboardBuffer* keyboard_ = nullptr;
  bool aborting_ = false;
};

}  // namespace tessary::shell
