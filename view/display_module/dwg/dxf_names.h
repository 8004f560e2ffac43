// The names and values a DXF file spells differently from the model: the
// table names that entities refer to by index in the model and by name in
// DXF, block names, the code page name and angles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dxf_options.h"

namespace tessary::dwg {

// The tables whose records the DXF names.
enum class DxfTable { vport, linetype, layer, style, view, ucs, appid, dimstyle, block };

// A record whose stored name a Release 12 DXF could not hold (a damaged
// drawing's): each character no name may hold (below 32, 127, and
// < > / \ " : ; ? * = ` , — a leading "*" aside where the table has
// anonymous records; "|" stays, as in an external reference's "XREF|NAME")
// written as "_", and "_1", "_2", ... after it where the name is taken
// (names compare without case, as the CAD program compares them). Legal
// names stay as stored, repeated ones too. Every reference to the record follows, since the model refers to
// it by index.
struct DxfRename {
  std::string_view table;  // "LAYER", "BLOCK", ...
  std::string stored;
  std::string written;
};

// Names by table index; an index outside its table or naming a deleted
// record has no name (an empty view), and users fall back to a default.
class DxfNames {
 public:
  DxfNames(const Drawing& drawing, const DxfOptions& options);

  // The names the DXF writes for the records of `table`, by index; deleted
  // records have an empty name.
  const std::vector<std::string>& written(DxfTable table) const;
  // The records whose names had to change, in table order.
  const std::vector<DxfRename>& renames() const { return renames_; }

  std::string_view layer(std::int16_t index) const;       // "0" when unknown
  std::string_view linetype(std::int16_t code) const;     // "BYLAYER", "BYBLOCK" or a name; "" when unknown
  std::string_view style(std::int16_t index) const;       // "" when unknown
  std::string_view block(std::int16_t index) const;       // "" when unknown
  std::string_view dimstyle(std::int16_t index) const;    // "" when unknown
  std::string shape(const Shape& shape) const;           // its name, or its number

 private:
  const Drawing& drawing_;
  const DxfOptions& options_;
  std::vector<DxfRename> renames_;
  std::array<std::vector<std::string>, 9> names_;  // by DxfTable
};

// The name each block of `drawing.blocks` has in the DXF: the stored name,
// for an anonymous block stored as just "*D", "*U", ... the name with its
// table index appended ("*D2"), as the CAD program writes it; a name a DXF
// cannot hold made legal (see DxfRename); a name already taken gets a
// further number. Deleted blocks keep their slot with an empty name.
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
