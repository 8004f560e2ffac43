// AutoCAD colour numbers on the 16-colour screen: 1 red, 2 yellow, 3 green,
// 4 cyan, 5 blue, 6 magenta, 7 white (black on a light background), and 8 to
// 255 the nearest screen colour to their colour on the AutoCAD colour wheel.
#pragma once

#include "shell/ui_toolkit/graphics/palette.h"

namespace tessary::drawing {

// The red, green, blue of AutoCAD colour 1..255 (7 as white); other numbers
// give white.
gfx::Rgb autocad_colour_rgb(int colour);

// The screen colour index 0..15 for AutoCAD colour `colour` drawn on
// `background` (a screen colour index). Never the background itself, so that
// nothing drawn vanishes.
int screen_colour_for(int colour, int background);

}  // namespace tessary::drawing
