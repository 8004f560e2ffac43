// The drawing model again from a DXF file our writer made, read with the
// tests' DXF reader; and, for comparing, the part of a model that a DXF
// file holds.
#pragma once

#include <string>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dwg_dxf_oracle.h"

namespace tessary::dwg::testing {

// Builds the model from `dxf`. Tables keep the file's order and entities
// refer to them by index, as in a drawing read from DWG.
Drawing model_from_dxf(const DxfDrawing& dxf);

// What `drawing` looks like after a trip through DXF: deleted records and
// entities gone and the indexes that pointed past them moved down, 3DLINE
// as LINE, anonymous blocks under their DXF names, angles once through
// degrees, and what the DXF does not hold at its default: the file
// version, the header's current view (kept in the *ACTIVE viewport and
// the sheet's VIEWPORT), viewer marks, dimension style bodies, VIEW's
// unknown word, a SHAPE's shape file; every viewport has its view.
Drawing as_dxf_holds_it(const Drawing& drawing);

// Decodes the caret form of control characters ("^J").
std::string caret_decoded(const std::string& text);

}  // namespace tessary::dwg::testing
