// dwg-info: lists what a drawing file holds, renders it to PNG or converts
// it to DXF, extracts its block attributes.
#include <filesystem>
#include <iostream>

#include "tools/dwg_info/attribute_output.h"
#include "tools/dwg_info/dxf_output.h"
#include "tools/dwg_info/options.h"
#include "tools/dwg_info/pdf_output.h"
#include "tools/dwg_info/plot_output.h"
#include "tools/dwg_info/png_output.h"
#include "tools/dwg_info/report.h"
#include "view/display_module/dwg/dwg_reader.h"

int main(int argc, char** argv) {
  using namespace tessary;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto parsed = dwg_info::parse_options(arguments);
  if (!parsed.options) {
    std::cerr << "dwg-info: " << parsed.error << "\n" << dwg_info::usage_text;
    return 2;
  }
  const dwg_info::Options& options = *parsed.options;
  if (options.help) {
    std::cout << dwg_info::usage_text;
    return 0;
  }
  // Whatever the output, it never replaces the drawing it is made from.
  const std::string* output = !options.dxf_path.empty() ? &options.dxf_path
                              : options.png              ? &options.png_options.output_path
                              : options.plot             ? &options.plot_options.output_path
                              : options.pdf              ? &options.pdf_options.output_path
                              : options.attributes       ? &options.attribute_options.output_path
                                                         : nullptr;
  std::error_code ignored;
  if (output != nullptr && std::filesystem::equivalent(options.file, *output, ignored)) {
    std::cerr << "dwg-info: " << *output << " is the drawing itself; the output would overwrite it\n";
    return 2;
  }
  const std::string& template_path = options.attribute_options.template_path;
  if (options.attributes && !template_path.empty() && std::filesystem::equivalent(template_path, *output, ignored)) {
    std::cerr << "dwg-info: " << *output << " is the template; the output would overwrite it\n";
    return 2;
  }
  dwg::ReadOptions read_options;
  read_options.keep_insert_handles = options.attributes;  // BL:HANDLE
  const dwg::ReadResult result = dwg::read_drawing_file(options.file, read_options);
  if (!result.ok()) {
    std::cerr << "dwg-info: " << options.file << ": " << result.error_text << " (" << result.reason << ")\n";
    return 1;
  }
  if (!options.dxf_path.empty())
    return dwg_info::run_dxf(*result.drawing, result.warnings, options.file, options.dxf_path,
                             options.png_options.fonts_directory);
  if (options.attributes) return dwg_info::run_attributes(*result.drawing, options.attribute_options);
  if (options.png) return dwg_info::run_png(*result.drawing, options.png_options);
  if (options.plot) return dwg_info::run_plot(*result.drawing, options.png_options, options.plot_options);
  if (options.pdf)
    return dwg_info::run_pdf(*result.drawing, options.png_options, options.plot_options.page_setup_path,
                             options.pdf_options);
  dwg_info::ReportInput input{options.file, &*result.drawing, &result.warnings, options.entities};
  if (options.json) {
    dwg_info::write_json_report(std::cout, input);
  } else {
    dwg_info::write_text_report(std::cout, input);
  }
  return 0;
}
