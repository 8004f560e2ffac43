// "Plot Setup": paper, orientation, units, scale, origin and the page setup
// file, with " Load ", " Save " and "Pens..." on the way.
#pragma once

#include "platform/dos_path.h"
#include "plot/plot_state.h"
#include "shell/settings.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::plot {

class PlotSetupDialog {
 public:
  // Everything passed must outlive the dialog.
  PlotSetupDialog(tk::Toolkit& toolkit, const platform::DosPaths& paths, shell::Settings& settings,
                  PlotState& state)
      : toolkit_(toolkit), paths_(paths), settings_(settings), state_(state) {}

  // Shows the dialog filled from the record. "OK" stores every field (a
  // text that is no number gives 0) and is true; "Cancel" or Escape keeps
  // the record as it was before the dialog, except what "Pens...",
  // " Load " and " Save " changed on the way.
  bool run();

 private:
  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  shell::Settings& settings_;
  PlotState& state_;
};

}  // namespace tessary::plot
