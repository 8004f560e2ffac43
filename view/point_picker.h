// The two points of an interactive pan or zoom window inside a drawing
// window's drawing area. With the mouse: press, drag, release (or two
// clicks); with the keys: the arrows move a cross-hair, Enter fixes a point.
// Escape, the right button or a press outside the area cancel. While the
// user picks, the area shows what the command will do: for a pan the
// picture itself follows the cross-hair, for a zoom window a rubber-band
// rectangle stands between the first point and the cross-hair.
#pragma once

#include <optional>
#include <utility>

#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::view {

enum class PickFeedback { pan, rectangle };

struct PickedPoints {
  gfx::Point first{};
  gfx::Point second{};
};

// Arrow keys move the cross-hair this far.
inline constexpr int kCrossHairStepPx = 8;

// Picks two points in `area` (screen pixels). `held` starts a drag already
// under way: its button was pressed at `held->first` and the drag ends at
// that button's release (the middle-button pan). The area's picture is put
// back as it was before the function returns, whatever the outcome.
std::optional<PickedPoints> pick_two_points(tk::Toolkit& toolkit, const gfx::Rect& area, PickFeedback feedback,
                                            std::optional<std::pair<gfx::Point, tk::MouseButton>> held = {});

}  // namespace tessary::view
