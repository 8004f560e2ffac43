// The box a block's definition fills in its own coordinates, for leaving out
// inserts that fall outside the view.
#pragma once

#include <map>
#include <utility>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/render_geometry.h"

namespace tessary::drawing {

// `known` is false when the block could not be measured whole (too large,
// or holding what cannot be drawn); such inserts are always drawn.
struct BlockBox {
  bool known = false;
  bool empty = true;
  Vector3 low;
  Vector3 high;
};

// By drawing (the host or an external reference) and block index.
using BlockBoxes = std::map<std::pair<const dwg::Drawing*, int>, BlockBox>;

}  // namespace tessary::drawing
