// Drawings from hostile bytes, their block attributes read as attribute
// extraction and the archive intake read them (nested blocks, MINSERT
// arrays, blocks that insert themselves): listed as CSV and JSON and
// written through a template, within bounded time and memory. The JSON
// listing parses, whatever bytes the attributes hold (checked up to 1000
// inserts, so that a walk cut short stays quick to run).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/dwg_info/attribute_extract.h"
#include "tools/dwg_info/attribute_listing.h"
#include "tools/dwg_info/attribute_template.h"
#include "view/display_module/dwg/block_attributes.h"
#include "view/display_module/dwg/dwg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary;
  const dwg::ReadResult read = dwg::read_drawing(std::span<const std::uint8_t>(data, size));
  if (!read.ok()) return 0;
  const std::vector<dwg::AttributedInsert> inserts = dwg::attributed_inserts(*read.drawing);
  const std::uint16_t code_page = read.drawing->header.code_page;
  dwg_info::attribute_csv(inserts, code_page);
  const std::string json = dwg_info::attribute_json(inserts, code_page);
  if (inserts.size() <= 1000 && !nlohmann::json::accept(json)) __builtin_trap();
  static const dwg_info::TemplateParse parse = dwg_info::parse_attribute_template(
      "BL:NAME C020000\nBL:X N012003\nBL:LEVEL N003000\nTITLE C040000\nSHEET N006002\n");
  dwg_info::write_attribute_extract(inserts, *parse.parsed, dwg_info::ExtractFormat::sdf);
  dwg::first_attribute_value(inserts, "TITLE");
  return 0;
}
