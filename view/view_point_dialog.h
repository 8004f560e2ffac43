// The "Set View Point" dialog: three fields X, Y and Z (12 characters, the
// current values as "%8.3f") with "OK" and "Cancel". A text that is no
// number counts as 0.
#pragma once

#include <optional>
#include <string>

#include "shell/ui_toolkit/toolkit.h"
#include "view/display_module/drawing/render_geometry.h"

namespace tessary::view {

inline constexpr int kViewPointFieldLength = 12;

// The value of a field's text as a number: its leading number, or 0.
double view_point_value(const std::string& text);
// "%8.3f".
std::string view_point_text(double value);

// The new view point after "OK"; nullopt after "Cancel" or Escape.
std::optional<drawing::Vector3> run_view_point_dialog(tk::Toolkit& toolkit, drawing::Vector3 current);

}  // namespace tessary::view
