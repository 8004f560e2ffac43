// Comparing a drawing read from DWG with the same drawing read back from
// the DXF our writer made of it, part by part so that a failure says
// where.
#pragma once

#include <string>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg::testing {

// Writes `drawing` as DXF, reads it back with the tests' DXF reader and
// expects what the DXF holds of `drawing` (see `as_dxf_holds_it`).
void expect_dxf_round_trip(const Drawing& drawing, const std::string& where);

// The same for DXF text already written (by dwg-info, say).
void expect_dxf_holds(const Drawing& drawing, const std::string& dxf_text, const std::string& where);

}  // namespace tessary::dwg::testing
