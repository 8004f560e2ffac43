// The temporary pen files of a plot: station name, the pen number minus 1
// as one digit, ".pl$" ("%s%d.pl$"), in the current directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "view/display_module/drawing/hpgl_device.h"

namespace tessary::plot {

// The DOS name of pen `pen`'s file (1..8).
std::string pen_file_name(std::string_view station_name, int pen);

// The host paths of the eight pen files; a name that cannot be resolved
// gets an empty path, which the plot device fails to create.
drawing::PenFilePaths pen_file_paths(const platform::DosPaths& paths, std::string_view station_name);

}  // namespace tessary::plot
