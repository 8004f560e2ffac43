#include "shell/acad_icon.h"

#include "shell/icon_file.h"

namespace tessary::shell {
namespace {

constexpr int kBackgroundMarginPx = 3;
constexpr int kBackgroundColour = 7;   // light grey panel
constexpr int kLightEdgeColour = 15;
constexpr int kDarkEdgeColour = 8;
constexpr int kOutlineColour = 0;

void draw_framed_background(gfx::ScreenSurface& surface, const gfx::Rect& icon_rect) {
  const gfx::Rect panel{icon_rect.left - kBackgroundMarginPx, icon_rect.top - kBackgroundMarginPx,
                        icon_rect.right + kBackgroundMarginPx,
                        icon_rect.bottom + kBackgroundMarginPx};
  surface.set_pen_colour(kBackgroundColour);
  surface.fill_rect(panel);
  surface.set_pen_colour(kOutlineColour);
  surface.frame_rect(panel);
  // A raised bevel inside the outline.
  const int right = panel.right - 2;
  const int bottom = panel.bottom - 2;
  surface.set_pen_colour(kLightEdgeColour);
  surface.line({panel.left + 1, panel.top + 1}, {right, panel.top + 1});
  surface.line({panel.left + 1, panel.top + 1}, {panel.left + 1, bottom});
  surface.set_pen_colour(kDarkEdgeColour);
  surface.line({panel.left + 1, bottom}, {right, bottom});
  surface.line({right, panel.top + 1}, {right, bottom});
}

}  // namespace

void AcadIcon::load_and_draw(tk::Toolkit& toolkit, const platform::DosPaths& paths,
                             const IconPlacement& place) {
  rect_.reset();
  const platform::ResolvedPath resolved = paths.resolve_existing(kAcadIconFile);
  if (!resolved.ok()) return;
  const IconFileResult loaded = read_first_icon(resolved.host);
  if (!loaded.icon) return;
  const Icon& icon = *loaded.icon;
  const gfx::Rect icon_rect = gfx::Rect::from_size(place.x, place.y, icon.width, icon.height);

  toolkit.tk_window_select(tk::kMainWindow);
  gfx::ScreenSurface& surface = toolkit.surface();
  toolkit.tk_cursor_hide();
  draw_framed_background(surface, icon_rect);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const std::uint8_t colour = icon.pixels[static_cast<std::size_t>(y * icon.width + x)];
      if (colour == kTransparentPixel) continue;
      surface.set_pen_colour(colour);
      surface.set_pixel(icon_rect.left + x, icon_rect.top + y);
    }
  }
  toolkit.tk_cursor_show();
  toolkit.present();
  rect_ = icon_rect;
}

}  // namespace tessary::shell
