// Scanline fill of a polygon, clipped: a pixel is filled when its centre lies
// inside by the non-zero winding rule, so self-intersecting quads fill both
// lobes, shared edges of neighbouring polygons are filled once, and polygons
// of no area (all corners on a line) fill nothing.
#pragma once

#include <cstdint>
#include <span>

#include "shell/ui_toolkit/graphics/geometry.h"

namespace tessary::gfx {

// Receives each half-open run of filled pixels inside the clip rectangle,
// rows top to bottom.
class SpanSink {
 public:
  virtual void fill_span(int y, int x_begin, int x_end) = 0;

 protected:
  ~SpanSink() = default;
};

// Returns whether any pixel was filled.
bool rasterize_polygon(std::span<const Point> corners, const Rect& clip, SpanSink& sink);

}  // namespace tessary::gfx
