// Page setup files: the default one loaded at the first plot, " Save " and
// " Load " of the Plot Setup dialog. They lie in the current directory; the
// default is the file kept under the configuration key "PLCF".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_path.h"
#include "plot/plot_state.h"
#include "shell/settings.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::plot {

// Reads the default page setup file into the record and makes it the page
// setup name. Does nothing, silently, when PLCF is empty or the file cannot
// be read; true when it was loaded. Numbers that are not finite take their
// defaults and are named in `defaulted` when given.
bool load_default_page_setup(const platform::DosPaths& paths, const shell::Settings& settings,
                             PlotState& state, std::vector<std::string>* defaulted = nullptr);

// The warning for a page setup file whose numbers named in `defaulted` were
// not finite and took their defaults.
std::string non_finite_warning(std::string_view file_name, const std::vector<std::string>& defaulted);

class PageSetupFiles {
 public:
  // Everything passed must outlive the object.
  PageSetupFiles(tk::Toolkit& toolkit, const platform::DosPaths& paths, shell::Settings& settings,
                 PlotState& state)
      : toolkit_(toolkit), paths_(paths), settings_(settings), state_(state) {}

  // Asks for the "Save Name" and writes the record to NAME.PSC; the file
  // becomes the page setup name and the default page setup file (PLCF).
  // False when cancelled or the file cannot be created (reported).
  bool save();
  // Lists the "*.PSC" files and reads the chosen one into the record, which
  // becomes the page setup name. False when nothing was loaded.
  bool load();

 private:
  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  shell::Settings& settings_;
  PlotState& state_;
};

}  // namespace tessary::plot
