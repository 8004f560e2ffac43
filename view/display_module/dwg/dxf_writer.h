// Writing a drawing model as an ASCII DXF file of Release 12 (AC1009), so
// that today's CAD programs open drawings of any release this module reads.
//
// The file has the HEADER values the model keeps, the TABLES (VPORT,
// LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE), the BLOCKS and the
// ENTITIES of model and paper space. Deleted table records and entities
// are left out, as the CAD program leaves them out of its own DXF. Text
// bytes are written as the drawing stores them, in its code page, which
// $DWGCODEPAGE names.
//
// Numbers are written with as many digits as it takes to read back the
// same double; angles are converted to degrees.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dxf_names.h"
#include "view/display_module/dwg/dxf_options.h"

namespace tessary::dwg {

std::string write_dxf(const Drawing& drawing, const DxfOptions& options = {});

// The table records whose names the DXF of `drawing` writes otherwise than
// stored (see DxfRename), for a converter to report.
std::vector<DxfRename> dxf_renames(const Drawing& drawing);

// Writes the file, as a new file renamed over an old one when complete;
// false (and `error` set) when it cannot be written.
bool write_dxf_file(const Drawing& drawing, const std::filesystem::path& path, std::string& error,
                    const DxfOptions& options = {});

}  // namespace tessary::dwg
