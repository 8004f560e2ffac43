#include "tools/dwg_info/png_output.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/dos_path.h"
#include "shell/ui_toolkit/graphics/png_image.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/renderer.h"

namespace tessary::dwg_info {

drawing::DisplaySettings display_settings_for(const PngOptions& options, const dwg::Drawing& drawing) {
  drawing::DisplaySettings settings;
  settings.fill_solids = options.fill.value_or(drawing.header.fill_mode != 0);
  settings.show_linetypes = options.linetypes.value_or(true);
  if (!options.fonts_directory.empty()) {
    settings.use_true_fonts = true;
    settings.font_path = options.fonts_directory;
  }
  return settings;
}

bool choose_view(drawing::DrawingView& view, const PngOptions& options) {
  using namespace tessary::drawing;
  if (options.view_point) {
    const Vector3 direction{options.view_point->x, options.view_point->y, options.view_point->z};
    if (!view.set_view_point(direction)) {
      std::fputs("dwg-info: the view point must not be 0,0,0\n", stderr);
      return false;
    }
  }
  switch (options.view) {
    case PngView::extents:
      view.extents();
      break;
    case PngView::first:
      break;  // the view the drawing was saved with (along --vpoint if given)
    case PngView::named:
      if (!view.select_view(options.view_name)) {
        std::fprintf(stderr, "dwg-info: the drawing has no view named %s\n", options.view_name.c_str());
        return false;
      }
      break;
  }
  return true;
}

int run_png(const dwg::Drawing& drawing, const PngOptions& options) {
  using namespace tessary::drawing;
  std::optional<gfx::ScreenSurface> surface;
  try {
    surface.emplace(options.width_px, options.height_px);
  } catch (const std::invalid_argument&) {
    std::fprintf(stderr, "dwg-info: cannot make a picture of %d x %d pixels\n", options.width_px,
                 options.height_px);
    return 2;
  }

  const DisplaySettings settings = display_settings_for(options, drawing);
  const platform::DosPaths paths = platform::DosPaths::from_environment();
  FontLibrary fonts(FontLibrary::kDefaultHersheyDirectory, dos_font_finder(paths));
  const std::filesystem::path directory = std::filesystem::path(options.drawing_path).parent_path();
  ExternalReferenceFiles references(directory.empty() ? std::filesystem::path(".") : directory, &paths);
  DrawingView view(drawing, fonts, settings, &references, options.width_px, options.height_px);

  if (!choose_view(view, options)) return 2;

  const RenderResult result = view.draw(*surface, surface->bounds());
  if (result.budget_exhausted) {
    std::fputs("dwg-info: the drawing has more to draw than one picture allows; the rest is left out\n",
               stderr);
  }
  std::string error;
  if (!gfx::write_png(*surface, options.output_path, error)) {
    std::fprintf(stderr, "dwg-info: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

}  // namespace tessary::dwg_info
