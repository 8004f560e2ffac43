#pragma once

#include <string>

#include "tools/da_ruve/demo_office.h"

namespace tessary::da_ruve {

// Writes a real DWG file for every demo record, named after its drawing
// (BR-001.DWG) in its project's directory, so that the drawing windows and
// `dwg-info` have something to show. The kind of drawing follows the
// record's lookup name (sections, details, site plans, floor plans). False
// with `error` set when a file cannot be written.
bool write_demo_drawings(const DemoOffice& office, std::string& error);

}  // namespace tessary::da_ruve
