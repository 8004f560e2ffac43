// Converting a drawing to DXF from the command line.
#pragma once

#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg_info {

// Writes `drawing` as DXF to `output_path`, or to standard output for "-".
// SHAPE entities are named from their shape files, looked for beside the
// drawing and in `fonts_directory` (if given). Returns the exit status (0
// written, 2 not possible) after reporting any failure on stderr; the
// reader's warnings go to stderr as well.
int run_dxf(const dwg::Drawing& drawing, const std::vector<std::string>& warnings, const std::string& drawing_path,
            const std::string& output_path, const std::string& fonts_directory);

}  // namespace tessary::dwg_info
