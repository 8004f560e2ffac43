// Copies one rectangle of pixels into another of any size, scaling each
// direction on its own by nearest pixel (the wallet thumbnail shrinks a
// drawing area into 161 x 121 pixels this way).
#pragma once

#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {

// Every pixel of `to` (clipped to the target's clip rectangle) takes the
// source pixel under its centre. Source pixels outside the source surface
// read as 0. Source and target may be the same surface, even overlapping:
// the source is read completely before anything is written.
void scaled_copy(const ScreenSurface& source, const Rect& from, ScreenSurface& target,
                 const Rect& to);

}  // namespace tessary::gfx
