// Attribute extraction files made through a template: one record a line
// (CR LF) for each insert that carries at least one of the template's tags,
// the fields in the template's order.
//   CDF: fields joined by the delimiter (','), character fields within the
//        quote (') without their trailing blanks, numbers right-aligned in
//        their width;
//   SDF: fixed width, character fields left-aligned and blank-filled,
//        numbers right-aligned, nothing between them.
// A tag the insert does not carry gives blanks (character) or zero
// (numeric). A value wider than its field is cut to the field's width and
// told as "** Field overflow in record N". Text is kept as the drawing
// stores it.
#pragma once

#include <string>
#include <vector>

#include "tools/dwg_info/attribute_template.h"
#include "view/display_module/dwg/block_attributes.h"

namespace tessary::dwg_info {

enum class ExtractFormat { cdf, sdf };

struct ExtractFile {
  std::string bytes;
  std::vector<std::string> overflows;  // "** Field overflow in record 3"
};

ExtractFile write_attribute_extract(const std::vector<dwg::AttributedInsert>& inserts,
                                    const AttributeTemplate& fields, ExtractFormat format);

}  // namespace tessary::dwg_info
