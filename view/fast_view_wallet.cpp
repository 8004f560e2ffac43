#include "view/fast_view_wallet.h"

#include "shell/ui_toolkit/graphics/scaled_copy.h"
#include "view/fast_view_image.h"

namespace tessary::view {

void shrink_into_wallet(const gfx::ScreenSurface& source, const gfx::Rect& from, gfx::ScreenSurface& screen) {
  const gfx::Rect saved_clip = screen.clip();
  screen.reset_clip();
  gfx::scaled_copy(source, from, screen, kWalletArea);
  screen.set_clip(saved_clip);
}

std::vector<std::uint8_t> wallet_file_of(const gfx::ScreenSurface& picture, const gfx::DeviceFacts& facts) {
  gfx::ScreenSurface screen(facts.horizontal_resolution_px, facts.vertical_resolution_px);
  shrink_into_wallet(picture, picture.bounds(), screen);
  return encode_fast_view(screen, kWalletArea, {kWalletArea.left, kWalletArea.top}, facts);
}

}  // namespace tessary::view
