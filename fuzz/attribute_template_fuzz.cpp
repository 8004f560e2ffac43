// Attribute extraction templates from hostile bytes: a template that reads
// is used to write CDF and SDF files of a few inserts with awkward values
// (long texts, huge and negative numbers, blanks). An SDF record is always
// as wide as the template's fields together; each file has one record a
// line for each insert that carries one of the template's tags.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dwg_info/attribute_extract.h"
#include "tools/dwg_info/attribute_template.h"

namespace {

using namespace tessary;

std::vector<dwg::AttributedInsert> awkward_inserts() {
  std::vector<dwg::AttributedInsert> inserts(3);
  inserts[0].block_name = "TITLE";
  inserts[0].layer_name = "0";
  inserts[0].insertion = {1e300, -1e-300, -0.0};
  inserts[0].rotation_degrees = -359.9999;
  inserts[0].attributes = {{"NAME", "  blanks around  "}, {"NUMBER", "1e308xyz"}, {"LONG", std::string(2000, 'L')}};
  inserts[1].block_name = std::string(300, 'B');
  inserts[1].number = 4000000000u;
  inserts[1].attributes = {{"NUMBER", "-123456789.987654321"}, {"name", "second"}, {"EMPTY", ""}};
  inserts[2].block_name = "PLAIN";  // carries no tag a template may name but these
  inserts[2].attributes = {{"A", "1"}};
  return inserts;
}

std::size_t carrying(const std::vector<dwg::AttributedInsert>& inserts, const dwg_info::AttributeTemplate& fields) {
  std::size_t count = 0;
  for (const dwg::AttributedInsert& insert : inserts) {
    for (const dwg_info::TemplateField& field : fields.fields) {
      if (field.block == dwg_info::BlockField::none && insert.find(field.name) != nullptr) {
        ++count;
        break;
      }
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::dwg_info;
  const TemplateParse parse = parse_attribute_template(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parse.parsed) return 0;
  const AttributeTemplate& fields = *parse.parsed;
  static const std::vector<dwg::AttributedInsert> inserts = awkward_inserts();
  std::size_t width = 0;
  for (const TemplateField& field : fields.fields) width += static_cast<std::size_t>(field.width);
  const std::size_t records = carrying(inserts, fields);

  const ExtractFile sdf = write_attribute_extract(inserts, fields, ExtractFormat::sdf);
  if (sdf.bytes.size() != records * (width + 2)) __builtin_trap();
  for (std::size_t end = width; end < sdf.bytes.size(); end += width + 2) {
    if (sdf.bytes.compare(end, 2, "\r\n") != 0) __builtin_trap();
  }
  const ExtractFile cdf = write_attribute_extract(inserts, fields, ExtractFormat::cdf);
  std::size_t lines = 0;
  for (std::size_t at = cdf.bytes.find("\r\n"); at != std::string::npos; at = cdf.bytes.find("\r\n", at + 2)) ++lines;
  if (records > 0 && lines < records) __builtin_trap();
  return 0;
}
