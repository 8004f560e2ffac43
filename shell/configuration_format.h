// The station configuration file: one setting per line. The reader applies
// each line to the settings by its key; the writer produces the fixed list of
// lines. Both work on text as a DOS text-mode read or write sees it; see
// shell/dos_text.h for the bytes on disk.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shell/settings.h"

namespace tessary::shell {

// A read takes lines of at most this many characters (newline included); the
// rest of a longer line is read as a line of its own.
inline constexpr std::size_t kConfigurationLineLength = 78;

// Applies every line of `text` to `settings` (which the caller has reset to
// its defaults). Lines matching no key are ignored, so "#" starts a comment.
void apply_configuration_text(Settings& settings, std::string_view text);

// Outer rectangles of the windows that have a handle when the file is
// written; the stored geometry is written for the others.
struct OpenWindowGeometry {
  std::array<std::optional<WindowGeometry>, kDrawingWindowCount> drawing_windows;
  std::optional<WindowGeometry> fv_window;
  std::optional<WindowGeometry> fax_window;
};

// The configuration file's lines with "\n" line ends, in their fixed order.
std::string configuration_text(const Settings& settings, const OpenWindowGeometry& open = {});

}  // namespace tessary::shell
