// The plot settings a plot made outside a drawing window (a PDF from the
// command line, a published drawing set) takes from a page setup file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "view/display_module/drawing/plot_geometry.h"

namespace tessary::plot {

// The default settings when `path` is empty. A file that is short or whose
// record is damaged (not marked as one, or a paper size, orientation, scale
// type or units the dialogs never set) gives the default settings and
// `warning`; numbers that are not finite take their defaults, with
// `warning`. Nullopt, with `warning` saying why, when there is no such
// file.
std::optional<drawing::PlotSettings> page_setup_for_output(const std::filesystem::path& path,
                                                           std::string& warning);

}  // namespace tessary::plot
