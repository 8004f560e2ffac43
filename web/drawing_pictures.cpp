#include "web/drawing_pictures.h"

#include <stdlib.h>

#include <new>

#include "shell/ui_toolkit/graphics/device_facts.h"
#include "shell/ui_toolkit/graphics/png_image.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/hpgl_device.h"
#include "view/display_module/drawing/pdf_device.h"
#include "view/display_module/drawing/pdf_document.h"
#include "view/display_module/drawing/plot_geometry.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/drawing_wallet.h"
#include "view/fast_view_format.h"
#include "view/fast_view_image.h"
#include "web/drawing_files.h"

namespace tessary::web {
namespace {

// A directory of this process's own for the plotter's pen files, removed
// with everything in it when the object goes.
class PrivateDirectory {
 public:
  PrivateDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-web-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path directory_of(const std::filesystem::path& host_file) {
  return host_file.parent_path().empty() ? std::filesystem::path(".") : host_file.parent_path();
}

}  // namespace

std::optional<std::vector<std::uint8_t>> fast_view_png(std::span<const std::uint8_t> file) {
  const gfx::DeviceFacts screen;
  if (view::check_fast_view(file, screen).status != 0) return std::nullopt;
  const view::ImageHeader header =
      view::decode_image_header(file.subspan(view::kFastViewHeaderBytes).first<view::kImageHeaderBytes>());
  try {
    gfx::ScreenSurface picture(header.width_px(), header.height_px());
    view::MemoryBytes data(file.subspan(view::kFastViewHeadersBytes));
    if (view::draw_fast_view(header, data, picture, {0, 0}) != view::DrawStatus::drawn) return std::nullopt;
    std::vector<std::uint8_t> png = gfx::encode_png(picture, picture.bounds());
    if (png.empty()) return std::nullopt;
    return png;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

DrawingRead read_drawing(const std::filesystem::path& host_file, const drawing::DisplaySettings& settings) {
  dwg::ReadOptions options;
  options.allow_release_11 = settings.allow_release_11;
  dwg::ReadResult read = dwg::read_drawing_file(host_file, options);
  DrawingRead result;
  if (read.ok()) {
    result.drawing = std::move(read.drawing);
  } else {
    result.problem = read.error_text;
  }
  return result;
}

std::vector<std::uint8_t> drawn_thumbnail_png(const dwg::Drawing& drawing, const std::filesystem::path& host_file,
                                              const platform::DosPaths& paths, const drawing::DisplaySettings& settings) {
  drawing::FontLibrary fonts(drawing::FontLibrary::kDefaultHersheyDirectory, drawing::dos_font_finder(paths));
  drawing::ExternalReferenceFiles references(directory_of(host_file), &paths, settings.allow_release_11);
  const std::vector<std::uint8_t> wallet = view::drawn_wallet_file(drawing, fonts, settings, &references);
  return fast_view_png(wallet).value_or(std::vector<std::uint8_t>{});
}

drawing::SvgDrawing drawing_svg(const dwg::Drawing& drawing, const std::filesystem::path& host_file,
                                const platform::DosPaths& paths, const drawing::DisplaySettings& settings) {
  constexpr int kWidthPx = 1200;
  constexpr int kHeightPx = 900;
  drawing::FontLibrary fonts(drawing::FontLibrary::kDefaultHersheyDirectory, drawing::dos_font_finder(paths));
  drawing::ExternalReferenceFiles references(directory_of(host_file), &paths, settings.allow_release_11);
  return drawing::draw_svg(drawing, fonts, settings, &references, kWidthPx, kHeightPx);
}

// The default plot settings' sheet, the drawing fitted to it at its extents.
struct PlotView {
  drawing::PlotSettings settings;
  drawing::FontLibrary fonts;
  drawing::ExternalReferenceFiles references;
  drawing::DrawingView view;
  PlotView(const dwg::Drawing& drawing, const std::filesystem::path& host_file, const platform::DosPaths& paths,
           const drawing::DisplaySettings& display, drawing::WindowPixels window)
      : fonts(drawing::FontLibrary::kDefaultHersheyDirectory, drawing::dos_font_finder(paths)),
        references(directory_of(host_file), &paths, display.allow_release_11),
        view(drawing, fonts, display, &references, window.width, window.height) {
    view.extents();
  }
};

std::optional<std::string> drawing_hpgl(const dwg::Drawing& drawing, const std::filesystem::path& host_file,
                                        const platform::DosPaths& paths, const drawing::DisplaySettings& settings) {
  const PrivateDirectory directory;
  if (directory.path().empty()) return std::nullopt;
  drawing::PenFilePaths pen_files;
  for (int pen = 0; pen < drawing::kPenCount; ++pen) {
    pen_files[static_cast<std::size_t>(pen)] = directory.path() / ("PEN" + std::to_string(pen + 1) + ".PL$");
  }
  const std::filesystem::path plot_file = directory.path() / "PLOT.PLT";
  const drawing::PlotSettings plot_settings;
  PlotView plot(drawing, host_file, paths, settings, drawing::plot_window_pixels(drawing::paper_area(plot_settings)));
  const drawing::PlotOutcome outcome = drawing::plot_view(plot.view, plot_settings, pen_files, plot_file);
  if (outcome.status != drawing::PlotStatus::plotted && outcome.status != drawing::PlotStatus::incomplete) {
    return std::nullopt;
  }
  const auto bytes = read_whole_file(plot_file, std::size_t{1} << 30);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> drawing_pdf(const dwg::Drawing& drawing, const std::filesystem::path& host_file,
                                       std::string_view title, const platform::DosPaths& paths,
                                       const drawing::DisplaySettings& settings) {
  const PrivateDirectory directory;
  if (directory.path().empty()) return std::nullopt;
  const std::filesystem::path pdf_file = directory.path() / "PLOT.PDF";
  drawing::PdfMetadata metadata;
  metadata.title = std::string(title);
  metadata.subject = "Plot of " + std::string(title);
  std::string error;
  std::unique_ptr<drawing::PdfDocument> document = drawing::PdfDocument::create(pdf_file, metadata, error);
  if (!document) return std::nullopt;
  const drawing::PlotSettings plot_settings;
  PlotView plot(drawing, host_file, paths, settings, drawing::plot_window_pixels(drawing::paper_area(plot_settings)));
  drawing::plot_view_to_pdf(plot.view, plot_settings, drawing::PdfPens{}, *document);
  if (!document->finish(error)) return std::nullopt;
  const auto bytes = read_whole_file(pdf_file, std::size_t{1} << 30);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace tessary::web
