// The pictures and exports the catalogue hands out for one drawing: a Fast
// View file as PNG, a thumbnail drawn from the drawing when it has no
// wallet image, the drawing as SVG, DXF, HP-GL and PDF. All are made in memory
// (the plotter's pen files in a private temporary directory), never beside
// the drawing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_path.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/svg_drawing.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::web {

// The picture of a Fast View file's bytes as PNG; nullopt when they are
// not a Fast View image this screen could show, or are damaged.
std::optional<std::vector<std::uint8_t>> fast_view_png(std::span<const std::uint8_t> file);

// What reading a drawing file gave: the drawing, or the reader's reason.
struct DrawingRead {
  std::optional<dwg::Drawing> drawing;
  std::string problem;
};
DrawingRead read_drawing(const std::filesystem::path& host_file, const drawing::DisplaySettings& settings);

// A wallet-sized picture of the drawing at its extents, as PNG.
std::vector<std::uint8_t> drawn_thumbnail_png(const dwg::Drawing& drawing, const std::filesystem::path& host_file,
                                              const platform::DosPaths& paths, const drawing::DisplaySettings& settings);

// The drawing for the drawing view, layer by layer.
drawing::SvgDrawing drawing_svg(const dwg::Drawing& drawing, const std::filesystem::path& host_file,
                                const platform::DosPaths& paths, const drawing::DisplaySettings& settings);

// The drawing as HP-GL with the default plot settings, fitted to the
// paper; nullopt when the plot could not be made.
std::optional<std::string> drawing_hpgl(const dwg::Drawing& drawing, const std::filesystem::path& host_file,
                                        const platform::DosPaths& paths, const drawing::DisplaySettings& settings);

// The same plot as a one-page PDF, titled `title`; nullopt when it could
// not be made.
std::optional<std::string> drawing_pdf(const dwg::Drawing& drawing, const std::filesystem::path& host_file,
                                       std::string_view title, const platform::DosPaths& paths,
                                       const drawing::DisplaySettings& settings);

}  // namespace tessary::web
