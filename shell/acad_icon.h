// The clickable AutoCAD icon on the main window: the first icon of
// "ACAD.ICN", drawn at the configured place on a framed background.
#pragma once

#include <optional>

#include "platform/dos_path.h"
#include "shell/settings.h"
#include "shell/ui_toolkit/graphics/geometry.h"
#include "shell/ui_toolkit/toolkit.h"

namespace tessary::shell {

inline constexpr char kAcadIconFile[] = "ACAD.ICN";

class AcadIcon {
 public:
  // Loads the icon file from the current directory and draws its first icon
  // at `place` on the main window. A missing or damaged file is not
  // reported: there is then no icon.
  void load_and_draw(tk::Toolkit& toolkit, const platform::DosPaths& paths,
                     const IconPlacement& place);

  // The icon's rectangle, from its position to position + its size.
  const std::optional<gfx::Rect>& rect() const { return rect_; }
  bool contains(gfx::Point point) const { return rect_ && rect_->contains(point); }

 private:
  std::optional<gfx::Rect> rect_;
};

}  // namespace tessary::shell
