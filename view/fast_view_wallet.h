// The wallet image: a drawing area shrunk into 161 x 121 pixels at (1, 30)
// of the screen, each direction scaled on its own, and written from there.
// The capture of a drawing window and the command-line thumbnails both make
// it this way.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/ui_toolkit/graphics/device_facts.h"
#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::view {

// (1, 30) to (161, 150) inclusive, half open here.
inline constexpr gfx::Rect kWalletArea{1, 30, 162, 151};

// Shrinks `from` of `source` into the wallet area of `screen` (the target's
// clip rectangle is ignored: the whole wallet area is written).
void shrink_into_wallet(const gfx::ScreenSurface& source, const gfx::Rect& from, gfx::ScreenSurface& screen);

// The wallet file of a whole picture (a drawing area drawn off screen), as
// a screen of `facts` would record it.
std::vector<std::uint8_t> wallet_file_of(const gfx::ScreenSurface& picture, const gfx::DeviceFacts& facts = {});

}  // namespace tessary::view
