// Which file a plot may be written to. A plot replaces its file whole, so
// the name typed for it is checked first: never a file of the drawing
// database, a station's configuration, a drawing, a file the plot reads, or
// anything but a regular file; an existing file that does not hold a plot
// already is replaced only when the user agrees.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tessary::plot {

// A file the plot must not replace, and what it is ("the page setup file
// read").
struct ProtectedFile {
  std::filesystem::path path;
  std::string what;
};

enum class PlotFileVerdict {
  writable,    // no file yet, an empty file, or a file holding a plot
  ask_first,   // an existing file that holds something else
  refused,     // never replaced; `reason` says what it is
};

struct PlotFileCheck {
  PlotFileVerdict verdict = PlotFileVerdict::writable;
  std::string reason;  // "a file of the drawing database", ...
};

// What every HP-GL plot file starts with: the device-control prefix.
inline constexpr std::string_view kHpglPlotStart = "\x1b.(;";

// Checks the host file `plot_file` against the rules above; `plot_start` is
// what a plot file of the kind being written begins with.
PlotFileCheck check_plot_file(const std::filesystem::path& plot_file, std::span<const ProtectedFile> protected_files,
                              std::string_view plot_start = kHpglPlotStart);

}  // namespace tessary::plot
