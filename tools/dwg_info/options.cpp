#include "tools/dwg_info/options.h"

#include <charconv>
#include <cstdlib>

namespace tessary::dwg_info {
namespace {

bool parse_double(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

bool parse_size(const std::string& text, int& width, int& height) {
  const auto cross = text.find_first_of("xX");
  if (cross == std::string::npos) return false;
  const char* begin = text.data();
  auto first = std::from_chars(begin, begin + cross, width);
  auto second = std::from_chars(begin + cross + 1, begin + text.size(), height);
  return first.ec == std::errc{} && first.ptr == begin + cross && second.ec == std::errc{} &&
         second.ptr == begin + text.size() && width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

bool parse_point(const std::string& text, dwg::Point3& point) {
  double values[3] = {};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const auto comma = text.find(',', start);
    const bool last = i == 2;
    if (last != (comma == std::string::npos)) return false;
    const std::string part = text.substr(start, last ? std::string::npos : comma - start);
    if (!parse_double(part, values[i])) return false;
    start = comma + 1;
  }
  point = {values[0], values[1], values[2]};
  return true;
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  Options options;
  bool png_only_option = false;
  bool pdf_only_option = false;
  bool fonts_given = false;
  bool size_given = false;
  bool attribute_only_option = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto next = [&](std::string& value) {
      if (i + 1 >= arguments.size()) {
        parsed.error = argument + " needs a value";
        return false;
      }
      value = arguments[++i];
      return true;
    };
    std::string value;
    if (argument == "--help" || argument == "-h") {
      parsed.options = Options{};
      parsed.options->help = true;
      return parsed;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--entities") {
      options.entities = true;
    } else if (argument == "--png") {
      if (!next(value)) return parsed;
      options.png = true;
      options.png_options.output_path = value;
    } else if (argument == "--dxf") {
      if (!next(options.dxf_path)) return parsed;
      if (options.dxf_path.empty()) {
        parsed.error = "--dxf needs a file name or -";
        return parsed;
      }
    } else if (argument == "--plot") {
      if (!next(value)) return parsed;
      options.plot = true;
      options.plot_options.output_path = value;
    } else if (argument == "--pdf") {
      if (!next(value)) return parsed;
      options.pdf = true;
      options.pdf_options.output_path = value;
    } else if (argument == "--pen-widths") {
      if (!next(value)) return parsed;
      const std::optional<drawing::PdfPens> pens = drawing::parse_pen_widths(value, options.pdf_options.pens);
      if (!pens) {
        parsed.error = "bad --pen-widths: " + value + " (up to eight widths in millimetres, none below 0)";
        return parsed;
      }
      options.pdf_options.pens = *pens;
      pdf_only_option = true;
    } else if (argument == "--mono") {
      options.pdf_options.pens.mono = true;
      pdf_only_option = true;
    } else if (argument == "--psc") {
      if (!next(value)) return parsed;
      options.plot_options.page_setup_path = value;
    } else if (argument == "--size") {
      if (!next(value)) return parsed;
      size_given = true;
      if (!parse_size(value, options.png_options.width_px, options.png_options.height_px)) {
        parsed.error = "bad --size: " + value;
        return parsed;
      }
      png_only_option = true;
    } else if (argument == "--view") {
      if (!next(value)) return parsed;
      if (value == "extents") {
        options.png_options.view = PngView::extents;
      } else if (value == "first") {
        options.png_options.view = PngView::first;
      } else {
        options.png_options.view = PngView::named;
        options.png_options.view_name = value;
      }
      png_only_option = true;
    } else if (argument == "--vpoint") {
      if (!next(value)) return parsed;
      dwg::Point3 point;
      if (!parse_point(value, point)) {
        parsed.error = "bad --vpoint: " + value;
        return parsed;
      }
      options.png_options.view_point = point;
      png_only_option = true;
    } else if (argument == "--fill" || argument == "--no-fill") {
      options.png_options.fill = argument == "--fill";
      png_only_option = true;
    } else if (argument == "--linetypes" || argument == "--no-linetypes") {
      options.png_options.linetypes = argument == "--linetypes";
      png_only_option = true;
    } else if (argument == "--attributes") {
      options.attributes = true;
    } else if (argument == "--template") {
      if (!next(options.attribute_options.template_path)) return parsed;
      attribute_only_option = true;
    } else if (argument == "--format") {
      if (!next(value)) return parsed;
      AttributeFormat& format = options.attribute_options.format;
      if (value == "cdf") {
        format = AttributeFormat::cdf;
      } else if (value == "sdf") {
        format = AttributeFormat::sdf;
      } else if (value == "csv") {
        format = AttributeFormat::csv;
      } else if (value == "json") {
        format = AttributeFormat::json;
      } else {
        parsed.error = "bad --format: " + value + " (cdf, sdf, csv or json)";
        return parsed;
      }
      attribute_only_option = true;
    } else if (argument == "--output") {
      if (!next(options.attribute_options.output_path)) return parsed;
      attribute_only_option = true;
    } else if (argument == "--fonts") {
      if (!next(value)) return parsed;
      options.png_options.fonts_directory = value;
      fonts_given = true;  // also names the shapes of a DXF
    } else if (!argument.empty() && argument[0] == '-' && argument != "-") {
      parsed.error = "unknown option " + argument;
      return parsed;
    } else if (options.file.empty()) {
      options.file = argument;
    } else {
      parsed.error = "more than one drawing given";
      return parsed;
    }
  }
  if (options.file.empty()) {
    parsed.error = "no drawing given";
    return parsed;
  }
  if (int{options.png} + int{options.plot} + int{options.pdf} > 1) {
    parsed.error = "--png, --plot and --pdf cannot be given together";
    return parsed;
  }
  if (!options.plot_options.page_setup_path.empty() && !options.plot && !options.pdf) {
    parsed.error = "--psc needs --plot or --pdf";
    return parsed;
  }
  if (pdf_only_option && !options.pdf) {
    parsed.error = "--pen-widths and --mono need --pdf";
    return parsed;
  }
  if ((png_only_option || (fonts_given && options.dxf_path.empty())) && !options.png && !options.plot &&
      !options.pdf) {
    parsed.error = "--size, --view, --vpoint, --[no-]fill, --[no-]linetypes and --fonts need --png, --plot or --pdf";
    return parsed;
  }
  if (size_given && !options.png) {
    parsed.error = "--size needs --png";
    return parsed;
  }
  if (!options.dxf_path.empty() && (options.png || options.plot || options.pdf || options.json || options.entities)) {
    parsed.error = "--dxf cannot be combined with --png, --plot, --pdf, --json or --entities";
    return parsed;
  }
  if (attribute_only_option && !options.attributes) {
    parsed.error = "--template, --format and --output need --attributes";
    return parsed;
  }
  if (options.attributes) {
    if (options.png || options.plot || options.pdf || !options.dxf_path.empty() || options.json || options.entities) {
      parsed.error = "--attributes cannot be combined with --png, --plot, --pdf, --dxf, --json or --entities";
      return parsed;
    }
    const AttributeOptions& attributes = options.attribute_options;
    const bool through_template = attributes.format == AttributeFormat::cdf || attributes.format == AttributeFormat::sdf;
    if (through_template && attributes.template_path.empty()) {
      parsed.error = "--format cdf and sdf need --template";
      return parsed;
    }
    const bool listing = attributes.format == AttributeFormat::csv || attributes.format == AttributeFormat::json;
    if (listing && !attributes.template_path.empty()) {
      parsed.error = "--format csv and json list every attribute: they take no --template";
      return parsed;
    }
  }
  options.png_options.drawing_path = options.file;
  parsed.options = options;
  return parsed;
}

}  // namespace tessary::dwg_info
