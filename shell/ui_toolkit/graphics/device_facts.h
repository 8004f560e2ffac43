// What the graphics kit reports about the screen device: the values a Fast
// View image header records and that a reader compares against.
#pragma once

#include "shell/ui_toolkit/graphics/screen_surface.h"

namespace tessary::gfx {

// How pixels are laid out on the device. A 16-colour screen is planar: four
// planes of one bit per pixel. A packed device accepts one-plane files too.
enum class DeviceTechnology : int {
  planar = 0,
  packed = 1,
};

struct DeviceFacts {
  int horizontal_resolution_px = kDefaultWidthPx;
  int vertical_resolution_px = kDefaultHeightPx;
  int bits_per_pixel = 1;  // per plane
  int planes = 4;
  DeviceTechnology technology = DeviceTechnology::planar;
  int colours() const { return 1 << (bits_per_pixel * planes); }
};

// The facts of the 16-colour screen `surface`: its size as the resolution,
// 1 bit per pixel and plane, 4 planes, planar technology.
inline DeviceFacts device_facts(const ScreenSurface& surface) {
  DeviceFacts facts;
  facts.horizontal_resolution_px = surface.width();
  facts.vertical_resolution_px = surface.height();
  return facts;
}

}  // namespace tessary::gfx
