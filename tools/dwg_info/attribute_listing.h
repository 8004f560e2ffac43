// The attributes of every insert without a template, text in UTF-8:
//   CSV (RFC 4180, CR LF): a header BLOCK,LAYER,X,Y,Z then one column for
//       each tag in the order the tags first appear (a tag an insert carries
//       twice gets a second column), one row per insert;
//   JSON: the inserts with their placement and attributes, invisible and
//       constant ones marked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/display_module/dwg/block_attributes.h"

namespace tessary::dwg_info {

std::string attribute_csv(const std::vector<dwg::AttributedInsert>& inserts, std::uint16_t code_page);
std::string attribute_json(const std::vector<dwg::AttributedInsert>& inserts, std::uint16_t code_page);

}  // namespace tessary::dwg_info
