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

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

struct DxfOptions {
  // The name of shape `number` in the shape file `shape_file` (a STYLE
  // record's font file, e.g. "es"), when the file can be found. SHAPE
  // entities are named so in DXF; without a name a SHAPE is named by its
  // number, as the drawing itself holds no names.
  std::function<std::optional<std::string>(std::string_view shape_file, std::uint16_t number)> shape_name;
};

std::string write_dxf(const Drawing& drawing, const DxfOptions& options = {});

// Writes the file; false (and `error` set) when it cannot be written.
bool write_dxf_file(const Drawing& drawing, const std::filesystem::path& path, std::string& error,
                    const DxfOptions& options = {});

// The name each block of `drawing.blocks` has in the DXF: the stored name,
// for an anonymous block stored as just "*D", "*U", ... the name with its
// table index appended ("*D2"), as the CAD program writes it; a name
// already taken gets a further number. Deleted blocks keep their slot with
// an empty name.
std::vector<std::string> dxf_block_names(const Drawing& drawing);

// The $DWGCODEPAGE value for the drawing's CODEPAGE number ("ANSI_1252"
// for 30); 0 and unknown numbers, which older releases write, are the DOS
// code page 437 of the stations that made them ("DOS437").
std::string_view dxf_code_page_name(std::uint16_t code_page);

// Angles: the model keeps radians, DXF degrees. Readers of our DXF convert
// back with `from_dxf_degrees`.
inline double to_dxf_degrees(double radians) { return radians * (180.0 / 3.14159265358979323846); }
inline double from_dxf_degrees(double degrees) { return degrees * (3.14159265358979323846 / 180.0); }

}  // namespace tessary::dwg
