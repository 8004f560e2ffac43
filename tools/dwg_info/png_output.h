// Rendering a drawing to a PNG file from the command line.
#pragma once

#include <optional>
#include <string>

#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg_info {

enum class PngView { extents, first, named };

struct PngOptions {
  std::string output_path;
  int width_px = 800;
  int height_px = 600;
  PngView view = PngView::extents;
  std::string view_name;                       // for PngView::named
  std::optional<dwg::Point3> view_point;       // --vpoint X,Y,Z
  // Unset: as the CAD program shows the drawing (fill as its FILLMODE
  // says, linetypes on); --fill/--no-fill, --linetypes/--no-linetypes.
  std::optional<bool> fill;
  std::optional<bool> linetypes;
  std::string fonts_directory;                 // use true fonts from here
  std::string drawing_path;                    // the drawing's own file, for external references
};

// The display settings the options ask for `drawing`: filled solids,
// linetypes and true fonts from the font directory.
drawing::DisplaySettings display_settings_for(const PngOptions& options, const dwg::Drawing& drawing);

// Turns `view` to what the options ask: the view point, then extents, the
// first view or a named view. False (reported on stderr) when that view
// cannot be had.
bool choose_view(drawing::DrawingView& view, const PngOptions& options);

// Renders `drawing` into `options.output_path`; returns the exit status
// (0 written, 2 not possible) after reporting any failure on stderr.
int run_png(const dwg::Drawing& drawing, const PngOptions& options);

}  // namespace tessary::dwg_info
