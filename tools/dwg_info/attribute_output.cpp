#include "tools/dwg_info/attribute_output.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/dwg_info/attribute_extract.h"
#include "tools/dwg_info/attribute_listing.h"
#include "tools/dwg_info/attribute_template.h"
#include "view/display_module/dwg/block_attributes.h"

namespace tessary::dwg_info {

int run_attributes(const dwg::Drawing& drawing, const AttributeOptions& options) {
  std::string bytes;
  bool complete = true;
  const std::vector<dwg::AttributedInsert> inserts = dwg::attributed_inserts(drawing, &complete);
  if (!options.template_path.empty()) {
    std::ifstream input(options.template_path, std::ios::binary);
    std::stringstream text;
    text << input.rdbuf();
    if (!input) {
      std::cerr << "dwg-info: cannot read template " << options.template_path << "\n";
      return 2;
    }
    const TemplateParse parsed = parse_attribute_template(text.str());
    if (!parsed.parsed) {
      std::cerr << "dwg-info: " << options.template_path << " " << parsed.error << "\n";
      return 2;
    }
    const ExtractFormat format = options.format == AttributeFormat::sdf ? ExtractFormat::sdf : ExtractFormat::cdf;
    ExtractFile file = write_attribute_extract(inserts, *parsed.parsed, format);
    for (const std::string& overflow : file.overflows) std::cerr << overflow << "\n";
    bytes = std::move(file.bytes);
  } else if (options.format == AttributeFormat::json) {
    bytes = attribute_json(inserts, drawing.header.code_page);
  } else {
    bytes = attribute_csv(inserts, drawing.header.code_page);
  }
  // A drawing whose inserts multiply past the walk's steps (only a damaged
  // one does) is listed as far as the walk went, and said so.
  const int written = complete ? 0 : 3;
  if (!complete) {
    std::cerr << "dwg-info: the drawing inserts more blocks than one listing takes; only the first "
              << inserts.size() << " inserts are listed\n";
  }
  if (options.output_path.empty() || options.output_path == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    return std::cout ? written : 2;
  }
  std::ofstream output(options.output_path, std::ios::binary | std::ios::trunc);
  output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  output.close();
  if (!output) {
    std::cerr << "dwg-info: cannot write " << options.output_path << "\n";
    return 2;
  }
  return written;
}

}  // namespace tessary::dwg_info
