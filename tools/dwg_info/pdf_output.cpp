#include "tools/dwg_info/pdf_output.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/dos_path.h"
#include "plot/page_setup_reading.h"
#include "tools/dwg_info/plot_output.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/pdf_document.h"
#include "view/display_module/drawing/plot_geometry.h"
#include "view/display_module/drawing/renderer.h"

namespace tessary::dwg_info {

namespace fs = std::filesystem;
using namespace tessary::drawing;

int run_pdf(const dwg::Drawing& drawing, const PngOptions& options, const std::string& page_setup_path,
            const PdfOptions& pdf) {
  if (!plot_output_allowed(pdf.output_path, options, page_setup_path, "%PDF-")) return 2;
  std::string problem;
  const std::optional<PlotSettings> plot_settings = plot::page_setup_for_output(page_setup_path, problem);
  if (!plot_settings) {
    std::fprintf(stderr, "dwg-info: %s\n", problem.c_str());
    return 2;
  }
  if (!problem.empty()) std::fprintf(stderr, "dwg-info: warning: %s\n", problem.c_str());

  const DisplaySettings settings = display_settings_for(options, drawing);
  const platform::DosPaths paths = platform::DosPaths::from_environment();
  FontLibrary fonts(FontLibrary::kDefaultHersheyDirectory, dos_font_finder(paths));
  const fs::path directory = fs::path(options.drawing_path).parent_path();
  ExternalReferenceFiles references(directory.empty() ? fs::path(".") : directory, &paths);
  const WindowPixels window = plot_window_pixels(paper_area(*plot_settings));
  DrawingView view(drawing, fonts, settings, &references, window.width, window.height);
  if (!choose_view(view, options)) return 2;

  PdfMetadata metadata;
  metadata.title = fs::path(options.drawing_path).stem().string();
  metadata.subject = "Plot of " + options.drawing_path;
  std::string error;
  std::unique_ptr<PdfDocument> document = PdfDocument::create(pdf.output_path, metadata, error);
  if (!document) {
    std::fprintf(stderr, "dwg-info: %s\n", error.c_str());
    return 2;
  }
  const RenderResult result = plot_view_to_pdf(view, *plot_settings, pdf.pens, *document);
  if (!document->finish(error)) {
    std::fprintf(stderr, "dwg-info: %s\n", error.c_str());
    return 2;
  }
  if (result.budget_exhausted) {
    std::fprintf(stderr, "dwg-info: the drawing has more to draw than one plot allows; %s holds only part of it\n",
                 pdf.output_path.c_str());
    return 3;
  }
  return 0;
}

}  // namespace tessary::dwg_info
