#include "tools/dwg_info/attribute_extract.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tessary::dwg_info {
namespace {

double block_number(const dwg::AttributedInsert& insert, BlockField field) {
  switch (field) {
    case BlockField::level: return insert.level;
    case BlockField::x: return insert.insertion.x;
    case BlockField::y: return insert.insertion.y;
    case BlockField::z: return insert.insertion.z;
    case BlockField::number: return insert.number;
    case BlockField::orient: return insert.rotation_degrees;
    case BlockField::x_scale: return insert.scale.x;
    case BlockField::y_scale: return insert.scale.y;
    case BlockField::z_scale: return insert.scale.z;
    case BlockField::x_extrude: return insert.extrusion.x;
    case BlockField::y_extrude: return insert.extrusion.y;
    case BlockField::z_extrude: return insert.extrusion.z;
    default: return 0.0;
  }
}

std::string block_text(const dwg::AttributedInsert& insert, BlockField field) {
  switch (field) {
    case BlockField::name: return insert.block_name;
    case BlockField::layer: return insert.layer_name;
    case BlockField::handle: return insert.handle;
    default: return {};
  }
}

// A numeric attribute's value: the number its text starts with, 0 if none.
double attribute_number(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

std::string format_number(double value, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  // Up to 309 digits before the point and 999 after it.
  std::string text(std::snprintf(nullptr, 0, "%.*f", decimals, value), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  if (text == "-0" || (text.rfind("-0.", 0) == 0 && text.find_first_not_of("-0.") == std::string::npos)) {
    text.erase(0, 1);  // no minus on a value that rounds to zero
  }
  return text;
}

bool carries_a_tag(const dwg::AttributedInsert& insert, const AttributeTemplate& fields) {
  for (const TemplateField& field : fields.fields) {
    if (field.block == BlockField::none && insert.find(field.name) != nullptr) return true;
  }
  return false;
}

}  // namespace

ExtractFile write_attribute_extract(const std::vector<dwg::AttributedInsert>& inserts,
                                    const AttributeTemplate& fields, ExtractFormat format) {
  ExtractFile file;
  int record = 0;
  for (const dwg::AttributedInsert& insert : inserts) {
    if (!carries_a_tag(insert, fields)) continue;
    ++record;
    bool overflow = false;
    bool first = true;
    for (const TemplateField& field : fields.fields) {
      const auto width = static_cast<std::size_t>(field.width);
      std::string value;
      if (field.numeric) {
        double number = 0.0;
        if (field.block != BlockField::none) {
          number = block_number(insert, field.block);
        } else if (const dwg::InsertAttribute* attribute = insert.find(field.name)) {
          number = attribute_number(attribute->value);
        }
        value = format_number(number, field.decimals);
        if (value.size() > width) {
          value.resize(width);
          overflow = true;
        }
        value.insert(0, width - value.size(), ' ');
      } else {
        if (field.block != BlockField::none) {
          value = block_text(insert, field.block);
        } else if (const dwg::InsertAttribute* attribute = insert.find(field.name)) {
          value = attribute->value;
        }
        if (value.size() > width) {
          value.resize(width);
          overflow = true;
        }
        if (format == ExtractFormat::sdf) {
          value.append(width - value.size(), ' ');
        } else {
          while (!value.empty() && value.back() == ' ') value.pop_back();
          value = fields.quote + value + fields.quote;
        }
      }
      if (format == ExtractFormat::cdf && !first) file.bytes += fields.delimiter;
      file.bytes += value;
      first = false;
    }
    file.bytes += "\r\n";
    if (overflow) file.overflows.push_back("** Field overflow in record " + std::to_string(record));
  }
  return file;
}

}  // namespace tessary::dwg_info
