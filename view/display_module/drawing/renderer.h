// The renderer: draws a drawing's current space onto a device through a view.
// Model space when TILEMODE is 1; with TILEMODE 0 paper space, and model
// space through each paper-space viewport, clipped to it. Every entity the
// model knows is drawn with its layer, colour and linetype resolved as the
// CAD program does; what cannot be drawn (unknown entities, missing blocks,
// fonts or external references, blocks that insert themselves) is left out,
// never followed forever.
#pragma once

#include "view/display_module/drawing/block_box.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/external_references.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/render_limits.h"
#include "view/display_module/drawing/view_direction.h"

namespace tessary::drawing {

class Renderer {
 public:
  // Everything passed must outlive the renderer. `external_references` may
  // be nullptr: external-reference blocks are then skipped. The settings are
  // read at every draw, so changes take effect at the next one.
  Renderer(const dwg::Drawing& drawing, FontLibrary& fonts, const DisplaySettings& settings,
           ExternalReferences* external_references = nullptr, RenderLimits limits = {});
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the drawing as seen along `projection`, the part in `extent` (view
  // plane coordinates), onto `device`. The device gets the extent first.
  RenderResult draw(RenderDevice& device, const ViewProjection& projection, const ViewExtent& extent);

  // The bounds in the view plane of `projection` of everything draw() would
  // draw: what "extents" shows.
  Bounds2 drawn_bounds(const ViewProjection& projection);

  // The view direction the drawing shows: the header's (paper space is
  // always seen in plan).
  Vector3 header_direction() const;
  // Whether draw() shows paper space (TILEMODE 0 with paper-space entities).
  bool shows_paper_space() const;

 private:
  const dwg::Drawing& drawing_;
  FontLibrary& fonts_;
  const DisplaySettings& settings_;
  ExternalReferences* external_references_;
  RenderLimits limits_;
  // The boxes of blocks measured so far (in their own coordinates, whatever
  // their layers' state), kept from draw to draw.
  BlockBoxes block_boxes_;
};

}  // namespace tessary::drawing
