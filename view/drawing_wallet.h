// The wallet image of a drawing made without a window: the drawing drawn at
// its extents into a picture as wide as the drawing area of drawing window 1
// at its default size (what the user captures from) and of the wallet's
// proportions, then shrunk into the wallet file: the whole drawing fills the
// wallet as Extents fills a window, circles stay round and every line is
// kept. The command-line thumbnails and the web catalogue make it this way.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/ui_toolkit/graphics/geometry.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::view {

// The drawing area of drawing window 1 at its default size, at (0, 0).
gfx::Rect default_drawing_area();
// The picture a wallet image is shrunk from: the default drawing area's
// width, the wallet's proportions, at (0, 0).
gfx::Rect wallet_picture_area();

// The .FV0 bytes of `drawing`; `external_references` may be nullptr.
std::vector<std::uint8_t> drawn_wallet_file(const dwg::Drawing& drawing, drawing::FontLibrary& fonts,
                                            const drawing::DisplaySettings& settings,
                                            drawing::ExternalReferences* external_references);

}  // namespace tessary::view
