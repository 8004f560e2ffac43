// A small, independent plotter of AutoCAD DXF files for comparing the
// renderer's pictures of the sample drawings with their DXF twins: it reads
// the ENTITIES and BLOCKS sections and draws lines, points, circles, arcs,
// solids, traces, 3D faces, polylines with bulges, inserts and dimension
// pictures in plan view. Text is not drawn; its approximate box is added to
// the bounds.
#pragma once

#include <filesystem>
#include <optional>

#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing::testing {

struct DxfPlot {
  Bounds2 geometry;     // everything drawn
  Bounds2 with_text;    // and the text boxes
  std::size_t entities = 0;
};

// Draws the DXF file onto `device` (whose view extent is already set);
// nullopt when the file cannot be read.
std::optional<DxfPlot> plot_dxf(const std::filesystem::path& path, RenderDevice& device);

}  // namespace tessary::drawing::testing
