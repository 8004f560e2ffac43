// The four sections of a DXF file, each written from the model.
#pragma once

#include "view/display_module/dwg/drawing_model.h"
#include "view/display_module/dwg/dxf_groups.h"
#include "view/display_module/dwg/dxf_names.h"

namespace tessary::dwg {

void write_dxf_header(DxfGroups& out, const Drawing& drawing, const DxfNames& names);
void write_dxf_tables(DxfGroups& out, const Drawing& drawing, const DxfNames& names);
void write_dxf_blocks(DxfGroups& out, const Drawing& drawing, const DxfNames& names);
void write_dxf_entities(DxfGroups& out, const Drawing& drawing, const DxfNames& names);

// The entities of one list (a block's or the entity section's), with the
// VERTEX and SEQEND records the DXF needs.
void write_dxf_entity_list(DxfGroups& out, const EntityList& list, const DxfNames& names);

}  // namespace tessary::dwg
