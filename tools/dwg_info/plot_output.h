// Plotting a drawing to an HP-GL file from the command line, through the
// program's own plot device and renderer, with a page setup file's settings
// (the defaults without one).
#pragma once

#include <string>
#include <string_view>

#include "tools/dwg_info/png_output.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg_info {

struct PlotOptions {
  std::string output_path;      // --plot OUT.PLT
  std::string page_setup_path;  // --psc SETUP.PSC; empty: the default settings
};

// Plots `drawing` seen as `view` says (view, view point, fill, linetypes,
// fonts; its size is not used) into `plot.output_path`. Returns the exit
// status after reporting any failure on stderr: 0 plotted, 2 not possible
// (page setup file unreadable, a pen file or the plot file not made), 3 the
// plot file holds only part of the drawing.
// Whether a plot may be written to `output_path`: never onto the drawing,
// the page setup file or a file no plot replaces, nor onto a file holding
// something else than a plot starting `plot_start` (reported on stderr).
bool plot_output_allowed(const std::string& output_path, const PngOptions& options,
                         const std::string& page_setup_path, std::string_view plot_start);

int run_plot(const dwg::Drawing& drawing, const PngOptions& view, const PlotOptions& plot);

}  // namespace tessary::dwg_info
