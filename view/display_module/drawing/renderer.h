// The renderer: draws a drawing's current space onto a device through a view.
// Model space when TILEMODE is 1; with TILEMODE 0 paper space, and model
// space through each paper-space viewport, clipped to it. Every entity the
// model knows is drawn with its layer, colour and linetype resolved as the
// CAD program does; what cannot be drawn (unknown entities, missing blocks,
// fonts or external references, blocks that insert themselves) is left out,
// never followed forever.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/dos_path.h"
#include "view/display_module/drawing/block_box.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/render_device.h"
#include "view/display_module/drawing/view_direction.h"

namespace tessary::drawing {

// Gives the drawings that external-reference blocks name.
class ExternalReferences {
 public:
  virtual ~ExternalReferences() = default;
  // The drawing at `xref_path` (as the block stores it), or nullptr when it
  // cannot be found or read. The drawing must stay alive as long as this
  // object.
  virtual const dwg::Drawing* drawing(const std::string& xref_path) = 0;
};

// Finds external references beside the drawing (by file name) or through
// the drive map, reads each once and keeps it.
class ExternalReferenceFiles final : public ExternalReferences {
 public:
  // `paths` may be nullptr (no drive map); it must outlive this object.
  ExternalReferenceFiles(std::filesystem::path drawing_directory, const platform::DosPaths* paths,
                         bool allow_release_11 = true);
  ExternalReferenceFiles(const ExternalReferenceFiles&) = delete;
  ExternalReferenceFiles& operator=(const ExternalReferenceFiles&) = delete;

  const dwg::Drawing* drawing(const std::string& xref_path) override;

 private:
  std::filesystem::path drawing_directory_;
  const platform::DosPaths* paths_;
  bool allow_release_11_;
  std::map<std::string, std::unique_ptr<dwg::Drawing>> loaded_;  // nullptr: not found
};

struct RenderLimits {
  // Entities drawn in one pass, counting every copy an insert or an array
  // makes; the rest of a hostile drawing is left out.
  std::size_t entity_budget = 20'000'000;
  // Nesting of inserts (and external references) followed.
  int nesting_depth = 24;
  // Segments and areas given to the device in one pass, dashes included, so
  // that hostile curves, patterns or texts cannot keep a draw going.
  std::size_t output_budget = 200'000'000;
};

struct RenderResult {
  std::size_t entities_drawn = 0;
  std::size_t entities_skipped = 0;  // unknown, missing block, cycle, depth
  std::size_t outputs = 0;           // segments and areas given to the device
  bool budget_exhausted = false;     // the entity or output budget ran out
};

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
