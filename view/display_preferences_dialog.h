// The "Display Preferences" dialog over the display module's settings: the
// check boxes "Use true fonts", "Invisible attributes", "Fill solids",
// "Show linetypes" and "Allow Release 11", and the font "Path" kept under
// "TFPT". OK writes them back; Cancel and Escape change nothing.
#pragma once

#include <string>

#include "shell/ui_toolkit/toolkit.h"
#include "view/display_module/drawing/display_settings.h"

namespace tessary::view {

inline constexpr int kFontPathLength = 50;

// True when "OK" wrote the settings back. `font_path` is the TFPT text.
bool run_display_preferences(tk::Toolkit& toolkit, drawing::DisplaySettings& settings, std::string& font_path);

}  // namespace tessary::view
