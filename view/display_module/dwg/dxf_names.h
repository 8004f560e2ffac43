// The names and values a DXF file spells differently from the model: the
// table names that entities refer to by index in the model and by name in
// DXF, block names, the code page name and angles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dxf_options.h"

namespace tessary::dwg {

// Names by table index; an index outside its table or naming a deleted
// record has no name (an empty view), and users fall back to a default.
class DxfNames {
 public:
  DxfNames(const Drawing& drawing, const DxfOptions& options);

  std::string_view layer(std::int16_t index) const;       // "0" when unknown
  std::string_view linetype(std::int16_t code) const;     // "BYLAYER", "BYBLOCK" or a name; "" when unknown
  std::string_view style(std::int16_t index) const;       // "" when unknown
  std::string_view block(std::int16_t index) const;       // "" when unknown
  std::string_view dimstyle(std::int16_t index) const;    // "" when unknown
  std::string shape(const Shape& shape) const;           // its name, or its number

 private:
  const Drawing& drawing_;
  const DxfOptions& options_;
  std::vector<std::string> blocks_;
};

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
