// Plotting a drawing window: " Plot..." in its Control menu and the pop-up
// "Plot" both come here. Asks for the plot file in "Plot to File" (whose
// "Setup" opens "Plot Setup") and plots the window's current view into it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "plot/plot_state.h"
#include "shell/settings.h"
#include "shell/station.h"
#include "shell/ui_toolkit/toolkit.h"
#include "view/display_module/drawing/drawing_view.h"

namespace tessary::plot {

// The window to plot: its toolkit handle, the drawing name of its window
// record (blank-padded or not) and its view.
struct PlotWindow {
  tk::WindowHandle handle = tk::kNoWindow;
  std::string drawing_name;
  drawing::DrawingView* view = nullptr;
};

// The default plot file: the plot file directory (PLFP), a backslash unless
// it ends in one, the drawing name without trailing blanks, ".PLT".
std::string default_plot_file_name(std::string_view plot_directory, std::string_view drawing_name);

class PlotCommand {
 public:
  // Everything passed must outlive the command.
  PlotCommand(tk::Toolkit& toolkit, const platform::DosPaths& paths, const shell::Station& station,
              shell::Settings& settings, PlotState& state)
      : toolkit_(toolkit), paths_(paths), station_(station), settings_(settings), state_(state) {}
  PlotCommand(const PlotCommand&) = delete;
  PlotCommand& operator=(const PlotCommand&) = delete;

  // The whole plot of `window`; returns 0, the display module's "no further
  // command".
  int plot(const PlotWindow& window);

 private:
  // "Plot to File" until "OK" (the name in `file_name`, true) or anything
  // else (false).
  bool ask_plot_file(std::string& file_name);
  // Whether the plot may replace `plot_file` (the host file of `file_name`):
  // refuses, with a message, the files no plot replaces and asks before
  // replacing a file that holds no plot.
  bool may_replace(const std::filesystem::path& plot_file, const std::string& file_name);
  // Plots into the named file and reports what went wrong.
  void plot_into(const PlotWindow& window, const std::string& file_name);

  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  const shell::Station& station_;
  shell::Settings& settings_;
  PlotState& state_;
};

}  // namespace tessary::plot
