#include "view/display_module/drawing/render_device.h"

#include <cmath>

namespace tessary::drawing {

ViewExtent ViewExtent::normalised() const {
  ViewExtent e = *this;
  e.width = std::abs(std::isfinite(e.width) ? e.width : 0.0);
  e.height = std::abs(std::isfinite(e.height) ? e.height : 0.0);
  if (e.width == 0.0) e.width = 1.0;
  if (e.height == 0.0) e.height = e.width;
  if (!std::isfinite(e.xmin)) e.xmin = 0.0;
  if (!std::isfinite(e.ymin)) e.ymin = 0.0;
  return e;
}

}  // namespace tessary::drawing
