// "Pen Setup": the pen number and speed of each of the sixteen colour rows.
#pragma once

#include "shell/ui_toolkit/toolkit.h"
#include "view/display_module/drawing/hpgl_device.h"

namespace tessary::plot {

// The names of the pen table rows, colour rows and alternate rows alike.
inline constexpr const char* kPenRowNames[8] = {"Red    ", "Yellow ", "Green  ", "Cyan   ",
                                                "Blue   ", "Magenta", "White  ", "Black  "};

// Shows the dialog over `settings`' pen table. On "OK" every text's whole
// part is stored (true); "Cancel" or Escape changes nothing (false). Pen
// numbers are not checked: the plot device plots those outside 1..8 with
// pen 1.
bool run_pen_setup(tk::Toolkit& toolkit, drawing::PlotSettings& settings);

}  // namespace tessary::plot
