// What a caller tells the DXF writer beyond the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::dwg {

struct DxfOptions {
  // The name of shape `number` in the shape file `shape_file` (a STYLE
  // record's font file, e.g. "es"), when the file can be found. SHAPE
  // entities are named so in DXF; without a name a SHAPE is named by its
  // number, as the drawing itself holds no names.
  std::function<std::optional<std::string>(std::string_view shape_file, std::uint16_t number)> shape_name;
};

}  // namespace tessary::dwg
