#include "tools/dwg_info/plot_output.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/dos_path.h"
#include "plot/plot_file_check.h"
#include "plot/plot_settings_file.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/hpgl_device.h"
#include "view/display_module/drawing/renderer.h"

namespace tessary::dwg_info {
namespace {

namespace fs = std::filesystem;
using namespace tessary::drawing;

// The pen files lie beside the plot file, named by this process so that
// plots made at the same time in one directory keep apart (at most seven
// digits, so each name stays in the 8.3 form).
PenFilePaths pen_files_for(const fs::path& plot_file) {
  const fs::path directory = plot_file.parent_path().empty() ? fs::path(".") : plot_file.parent_path();
  const std::string stem = std::to_string(static_cast<long>(::getpid()) % 10'000'000);
  PenFilePaths files;
  for (int pen = 1; pen <= kPenCount; ++pen) {
    files[static_cast<std::size_t>(pen - 1)] = directory / (stem + std::to_string(pen - 1) + ".pl$");
  }
  return files;
}

}  // namespace

bool plot_output_allowed(const std::string& output_path, const PngOptions& options,
                         const std::string& page_setup_path, std::string_view plot_start) {
  // The plot never replaces a file it reads, nor one of the files no plot
  // replaces; with no one to ask, a file holding something else is refused.
  const plot::ProtectedFile read_files[] = {{options.drawing_path, "the drawing plotted"},
                                            {page_setup_path, "the page setup file read"}};
  const plot::PlotFileCheck check = plot::check_plot_file(output_path, read_files, plot_start);
  if (check.verdict == plot::PlotFileVerdict::refused) {
    std::fprintf(stderr, "dwg-info: %s is %s; it is not replaced by a plot\n", output_path.c_str(),
                 check.reason.c_str());
    return false;
  }
  if (check.verdict == plot::PlotFileVerdict::ask_first) {
    std::fprintf(stderr, "dwg-info: %s exists and holds no plot; remove it first or name another file\n",
                 output_path.c_str());
    return false;
  }
  return true;
}

int run_plot(const dwg::Drawing& drawing, const PngOptions& options, const PlotOptions& plot) {
  if (!plot_output_allowed(plot.output_path, options, plot.page_setup_path, plot::kHpglPlotStart)) return 2;
  PlotSettings plot_settings;
  if (!plot.page_setup_path.empty()) {
    std::vector<std::string> defaulted;
    const std::optional<PlotSettings> read = plot::read_page_setup_file(plot.page_setup_path, &defaulted);
    for (const std::string& name : defaulted) {
      std::fprintf(stderr, "dwg-info: warning: %s: the %s is not a number; the default is taken\n",
                   plot.page_setup_path.c_str(), name.c_str());
    }
    if (!read) {
      std::fprintf(stderr, "dwg-info: %s is not a readable page setup file (154 bytes)\n",
                   plot.page_setup_path.c_str());
      return 2;
    }
    plot_settings = *read;
  }

  const DisplaySettings settings = display_settings_for(options, drawing);
  const platform::DosPaths paths = platform::DosPaths::from_environment();
  FontLibrary fonts(FontLibrary::kDefaultHersheyDirectory, dos_font_finder(paths));
  const fs::path directory = fs::path(options.drawing_path).parent_path();
  ExternalReferenceFiles references(directory.empty() ? fs::path(".") : directory, &paths);
  const WindowPixels window = plot_window_pixels(paper_area(plot_settings));
  DrawingView view(drawing, fonts, settings, &references, window.width, window.height);
  if (!choose_view(view, options)) return 2;

  const PlotOutcome outcome = plot_view(view, plot_settings, pen_files_for(plot.output_path), plot.output_path);
  switch (outcome.status) {
    case PlotStatus::plotted: return 0;
    case PlotStatus::pen_file_not_created:
      std::fprintf(stderr, "dwg-info: cannot create the pen file %s\n", outcome.pen_file.c_str());
      return 2;
    case PlotStatus::not_written:
      std::fprintf(stderr, "dwg-info: %s could not be written in full\n", plot.output_path.c_str());
      return 2;
    case PlotStatus::incomplete:
      std::fprintf(stderr, "dwg-info: the drawing has more to draw than one plot allows; %s holds only part of it\n",
                   plot.output_path.c_str());
      return 3;
  }
  return 2;
}

}  // namespace tessary::dwg_info
