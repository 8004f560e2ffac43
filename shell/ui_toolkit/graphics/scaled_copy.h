// Copies one rectangle of pixels into another of any size, scaling each
// direction on its own (the wallet thumbnail shrinks a drawing area into
// 161 x 121 pixels this way). Shrinking keeps every line: a target pixel
// shows what is drawn anywhere in the source pixels it covers.
#pragma once

#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {

// Every pixel of `to` (clipped to the target's clip rectangle) covers a
// block of source pixels (at least the one under it when growing). Source
// pixels of the source's background colour are not drawn; a target pixel
// covering any drawn pixel takes the colour most of its drawn pixels have
// (the first of them met, row by row, among equals), the others the
// background colour. Source pixels outside the source surface read as 0.
// Source and target may be the same surface, even overlapping: the source
// is read completely before anything is written.
void scaled_copy(const ScreenSurface& source, const Rect& from, ScreenSurface& target,
                 const Rect& to);

}  // namespace tessary::gfx
