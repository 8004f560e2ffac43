// The command line of dwg-info.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/dwg_info/attribute_output.h"
#include "tools/dwg_info/pdf_output.h"
#include "tools/dwg_info/plot_output.h"
#include "tools/dwg_info/png_output.h"

namespace tessary::dwg_info {

struct Options {
  bool help = false;  // --help or -h: the usage, nothing else
  std::string file;
  bool json = false;
  bool entities = false;
  bool png = false;
  PngOptions png_options;  // also the view of --plot
  std::string dxf_path;  // --dxf OUT.dxf, "-" for standard output
  bool plot = false;
  PlotOptions plot_options;  // also the page setup of --pdf
  bool pdf = false;
  PdfOptions pdf_options;
  bool attributes = false;
  AttributeOptions attribute_options;
};

inline constexpr const char* usage_text =
    "usage: dwg-info FILE [--json] [--entities]\n"
    "       dwg-info FILE --png OUT.png [--size WxH] [--view extents|first|NAME]\n"
    "                [--vpoint X,Y,Z] [--[no-]fill] [--[no-]linetypes] [--fonts DIR]\n"
    "       dwg-info FILE --dxf OUT.dxf|- [--fonts DIR]\n"
    "       dwg-info FILE --plot OUT.PLT [--psc SETUP.PSC] [--view extents|first|NAME]\n"
    "                [--vpoint X,Y,Z] [--[no-]fill] [--[no-]linetypes] [--fonts DIR]\n"
    "       dwg-info FILE --pdf OUT.pdf [--psc SETUP.PSC] [--view extents|first|NAME]\n"
    "                [--pen-widths W1,W2,...] [--mono] [--vpoint X,Y,Z] [--[no-]fill]\n"
    "                [--[no-]linetypes] [--fonts DIR]\n"
    "       dwg-info FILE --attributes [--template T.TXT] [--format cdf|sdf|csv|json] [--output OUT]\n"
    "       dwg-info --help\n"
    "Pictures and plots show the drawing as the CAD program does: filled areas\n"
    "as the drawing's FILLMODE says, linetypes on; the options override.\n";

// Parses the arguments after the program name; an error text when they
// are not a valid command line.
struct ParsedOptions {
  std::optional<Options> options;
  std::string error;
};
ParsedOptions parse_options(const std::vector<std::string>& arguments);

}  // namespace tessary::dwg_info
