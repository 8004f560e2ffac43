// A whole drawing as one SVG picture for the browser: everything drawn at
// the drawing's extents, the entities of each layer in a group of their
// own (so that the browser can switch layers), with the view boxes of the
// first view and of the named views beside it.
#pragma once

#include <string>
#include <vector>

#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::drawing {

struct SvgNamedView {
  std::string name;  // UTF-8
  ViewExtent extent;
};

struct SvgDrawing {
  std::string document;             // the <svg> element
  std::vector<std::string> layers;  // UTF-8 names of the layers drawn, in table order
  ViewExtent extents;               // the view box the picture opens with
  std::vector<SvgNamedView> views;  // the drawing's named views
  std::size_t path_count = 0;
  RenderResult render;              // summed over the layers
};

// Draws `drawing` for a picture of `width_px` x `height_px`. A group holds
// the top-level entities on its layer with everything they insert, so
// switching a layer off hides what the screen hides when that layer is off;
// viewports are drawn with every layer.
SvgDrawing draw_svg(const dwg::Drawing& drawing, FontLibrary& fonts, const DisplaySettings& settings,
                    ExternalReferences* external_references, int width_px, int height_px);

}  // namespace tessary::drawing
