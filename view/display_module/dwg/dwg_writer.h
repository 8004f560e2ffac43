// Writing a drawing model as an AC1009 (Release 11/12) drawing file.
//
// The file is laid out as AutoCAD lays it out: file header, header
// variables with their checksum, entity section, tables, block section,
// an empty extra section and the aux header, each part framed by its
// marks, every record with its checksum. Reading the written file gives
// the model back, except for what the format cannot hold: entity handles
// (but the INSERTs' kept handles),
// deleted entities, elevations of LINE, POINT, 3DLINE and 3DFACE (whose
// points carry their own z) and extended data other than viewport views.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

std::vector<std::uint8_t> write_drawing(const Drawing& drawing);

// Writes the file; false (and `error` set) when it cannot be written.
bool write_drawing_file(const Drawing& drawing, const std::filesystem::path& path, std::string& error);

}  // namespace tessary::dwg
