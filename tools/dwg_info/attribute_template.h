// Attribute extraction template files: one field a line, a name, blanks,
// then the format code: "TAG Cwww000" for a character field of www
// characters, "TAG Nwwwddd" for a number www wide with ddd decimals. Names
// starting "BL:" are the block's own fields; "C:QUOTE c" and "C:DELIM c"
// set the comma-delimited file's quote and field delimiter. At least one
// field names an attribute tag, and no field is given twice.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::dwg_info {

enum class BlockField {
  none,  // an attribute tag
  name, level, x, y, z, number, handle, layer, orient,
  x_scale, y_scale, z_scale, x_extrude, y_extrude, z_extrude,
};

struct TemplateField {
  std::string name;           // as written, upper-cased
  BlockField block = BlockField::none;
  bool numeric = false;
  int width = 0;
  int decimals = 0;
};

struct AttributeTemplate {
  std::vector<TemplateField> fields;
  char quote = '\'';
  char delimiter = ',';
};

struct TemplateParse {
  std::optional<AttributeTemplate> parsed;
  std::string error;  // "line 3: ..." when the text is not a template
};

TemplateParse parse_attribute_template(std::string_view text);

}  // namespace tessary::dwg_info
