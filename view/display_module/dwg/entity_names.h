// DXF names of entity types and counts of entities by type.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

// "LINE", "3DFACE", ... as AutoCAD names the type in DXF.
std::string_view entity_type_name(EntityType type);

// Entity counts of a list by DXF name. VERTEX and SEQEND records are
// counted as the file holds them: one VERTEX per vertex, one SEQEND per
// polyline with vertices and per insert with attributes.
std::map<std::string, std::size_t> count_entities_by_type(const EntityList& list, bool paper_space_only = false,
                                                          bool model_space_only = false);

}  // namespace tessary::dwg
