// The four sections of a DXF file, each written from the model, and the
// table names that entities refer to by index in the model and by name in
// DXF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dxf_groups.h"
#include "view/display_module/dwg/dxf_writer.h"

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

void write_dxf_header(DxfGroups& out, const Drawing& drawing, const DxfNames& names);
void write_dxf_tables(DxfGroups& out, const Drawing& drawing, const DxfNames& names);
void write_dxf_blocks(DxfGroups& out, const Drawing& drawing, const DxfNames& names);
void write_dxf_entities(DxfGroups& out, const Drawing& drawing, const DxfNames& names);

// The entities of one list (a block's or the entity section's), with the
// VERTEX and SEQEND records the DXF needs.
void write_dxf_entity_list(DxfGroups& out, const EntityList& list, const DxfNames& names);

}  // namespace tessary::dwg
