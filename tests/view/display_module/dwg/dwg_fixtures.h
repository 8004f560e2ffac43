// Drawings made in code for the reader and writer tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg::testing {

// One drawing with every entity type, every option field set to a value
// other than its default, and every table filled.
Drawing every_feature_drawing();

// The same entity types with all options at their defaults.
Drawing plain_entities_drawing();

// A drawing saved in paper space: TILEMODE 0, paper-space entities and
// viewports with their views.
Drawing paper_space_drawing();

// Polylines of every kind: 2D with widths and bulges, closed, curve- and
// spline-fit, 3D, polygon mesh, polyface mesh.
Drawing polyline_drawing();

struct NamedDrawing {
  std::string name;
  std::function<Drawing()> make;
};
std::vector<NamedDrawing> generated_drawings();

}  // namespace tessary::dwg::testing
