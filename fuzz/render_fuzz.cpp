// Drawings from hostile bytes, read and then drawn: whatever the reader
// accepts, the renderer draws without crashing or looping, within its budget.
#include <cstddef>
#include <cstdint>
#include <span>

#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/drawing/font_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::drawing;
  const tessary::dwg::ReadResult read = tessary::dwg::read_drawing(std::span<const std::uint8_t>(data, size));
  if (!read.ok()) return 0;
  static FontLibrary fonts;
  DisplaySettings settings;
  settings.fill_solids = (size & 1) != 0;
  settings.show_linetypes = (size & 2) != 0;
  settings.invisible_attributes = true;
  RenderLimits limits;
  limits.entity_budget = 20'000;
  DrawingView view(*read.drawing, fonts, settings, nullptr, 64, 48, limits);
  tessary::gfx::ScreenSurface surface(64, 48);
  view.draw(surface, surface.bounds());
  view.extents();
  view.draw(surface, surface.bounds());
  view.set_view_point({1, -1, 1});
  view.draw(surface, surface.bounds());
  return 0;
}
