#include "view/drawing_wallet.h"

#include "shell/settings.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "shell/ui_toolkit/window.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/fast_view_wallet.h"

namespace tessary::view {

gfx::Rect default_drawing_area() {
  const shell::WindowGeometry geometry = shell::Settings{}.drawing_windows[0];
  tk::Menu bar;
  tk::Window window;
  window.outer = gfx::Rect::from_size(0, 0, geometry.width, geometry.height);
  window.menu_bar = &bar;
  const gfx::Rect area = window.drawing_area();
  return gfx::Rect::from_size(0, 0, area.width(), area.height());
}

gfx::Rect wallet_picture_area() {
  const int width = default_drawing_area().width();
  const int height = (width * kWalletArea.height() + kWalletArea.width() / 2) / kWalletArea.width();
  return gfx::Rect::from_size(0, 0, width, height);
}

std::vector<std::uint8_t> drawn_wallet_file(const dwg::Drawing& drawing, drawing::FontLibrary& fonts,
                                            const drawing::DisplaySettings& settings,
                                            drawing::ExternalReferences* external_references) {
  const gfx::Rect area = wallet_picture_area();
  gfx::ScreenSurface picture(area.width(), area.height());
  drawing::DrawingView view(drawing, fonts, settings, external_references, area.width(), area.height());
  view.extents();
  view.draw(picture, picture.bounds());
  return wallet_file_of(picture);
}

}  // namespace tessary::view
