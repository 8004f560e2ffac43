// The picture a window shows: the screen surface through the palette, with
// the mouse cursor drawn on top when it is visible. The surface itself never
// holds the cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/ui_toolkit/graphics/mouse_cursor.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {

// 0xAARRGGBB of a palette colour, alpha opaque.
std::uint32_t argb_of_colour(int colour);

// Fills `frame` with surface.width() x surface.height() ARGB pixels, row
// after row; `cursor` may be null (no cursor).
void compose_frame(const ScreenSurface& surface, const MouseCursor* cursor,
                   std::vector<std::uint32_t>& frame);

}  // namespace tessary::gfx
