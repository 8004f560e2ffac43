// Loader of the Hershey fonts in the ".jhf" form Debian's hershey-fonts-data
// ships (/usr/share/hershey-fonts/): one glyph per record, the records in
// character order from the blank (32) on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "view/display_module/drawing/stroke_font.h"

namespace tessary::drawing {

inline constexpr const char* kHersheyFontDirectory = "/usr/share/hershey-fonts";

// Parses the text of a .jhf file. Damaged records are skipped; nullopt when
// no glyph could be read at all.
std::optional<StrokeFont> parse_hershey_font(std::string_view text);
std::optional<StrokeFont> load_hershey_font(const std::filesystem::path& path);

// The Hershey font file (without ".jhf") that stands in for an AutoCAD font
// name such as "txt", "romans" or "scriptc"; the simplex Roman for names it
// does not know.
std::string hershey_font_for(std::string_view autocad_font_name);

}  // namespace tessary::drawing
