// The plotting state of the run: the plot settings record, the name of the
// page setup it came from and whether a page setup has been loaded yet.
#pragma once

#include <string>

#include "view/display_module/drawing/hpgl_device.h"

namespace tessary::plot {

// The page setup name before any page setup file was loaded or saved.
inline constexpr const char* kNoPageSetup = " <none>";

struct PlotState {
  drawing::PlotSettings settings;  // the defaults until a plot changes them
  std::string page_setup_name = kNoPageSetup;
  bool page_setup_loaded = false;
};

}  // namespace tessary::plot
