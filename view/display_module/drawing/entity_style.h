// The properties an entity is drawn with, once its layer, colour and
// linetype (by layer, by block) are resolved.
#pragma once

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/drawing/linetype_pattern.h"

namespace tessary::drawing {

// A layer of some drawing (the host or an external reference).
struct LayerReference {
  const dwg::Drawing* drawing = nullptr;
  int index = 0;
};

// A linetype of some drawing; index -1 is continuous.
struct LinetypeReference {
  const dwg::Drawing* drawing = nullptr;
  int index = -1;
};

struct EntityStyle {
  int colour = 7;
  LayerReference layer;
  LinetypeReference linetype;
  const DashPattern* pattern = nullptr;  // nullptr: continuous

  // The same colour, layer and linetype, drawn continuous (texts, shapes,
  // frames, point circles).
  EntityStyle continuous() const { return EntityStyle{colour, layer, linetype, nullptr}; }
};

}  // namespace tessary::drawing
