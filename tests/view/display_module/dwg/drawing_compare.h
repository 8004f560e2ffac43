// Comparing two drawing models part by part, so that a failure says
// where they differ.
#pragma once

#include <string>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg::testing {

void expect_same_lists(const EntityList& expected, const EntityList& actual, const std::string& where);
void expect_same_drawing(const Drawing& expected, const Drawing& actual);

}  // namespace tessary::dwg::testing
