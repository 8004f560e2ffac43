// The main coordinates of an entity, as dwg-info lists them.
#pragma once

#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg_info {

struct NamedValue {
  std::string name;
  std::vector<double> numbers;  // a point's coordinates, or one number
  std::string text;             // for named texts (TEXT value, block name)
};

std::vector<NamedValue> entity_summary(const dwg::Drawing& drawing, const dwg::EntityList& list,
                                       const dwg::Entity& entity);

// "BYLAYER", "BYBLOCK" or the number.
std::string colour_text(std::int16_t colour);
// "BYLAYER", "BYBLOCK", the linetype's name or its index.
std::string linetype_text(const dwg::Drawing& drawing, std::int16_t linetype);
std::string layer_name(const dwg::Drawing& drawing, std::int16_t layer);
std::string block_name(const dwg::Drawing& drawing, std::int16_t block);

}  // namespace tessary::dwg_info
