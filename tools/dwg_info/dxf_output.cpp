#include "tools/dwg_info/dxf_output.h"

#include <cstdio>
#include <filesystem>

#include "tools/dwg_info/shape_names.h"
#include "view/display_module/dwg/dxf_writer.h"

namespace tessary::dwg_info {
namespace {

// A stored name for a message: bytes below 32 and 127 as \xNN.
std::string printable(const std::string& name) {
  std::string text;
  for (unsigned char c : name) {
    if (c < 32 || c == 127) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

}  // namespace

int run_dxf(const dwg::Drawing& drawing, const std::vector<std::string>& warnings, const std::string& drawing_path,
            const std::string& output_path, const std::string& fonts_directory) {
  const std::filesystem::path beside = std::filesystem::path(drawing_path).parent_path();
  std::vector<std::filesystem::path> directories{beside.empty() ? std::filesystem::path(".") : beside};
  if (!fonts_directory.empty()) directories.emplace_back(fonts_directory);
  ShapeFileNames shapes(std::move(directories));
  dwg::DxfOptions options;
  options.shape_name = [&shapes](std::string_view file, std::uint16_t number) { return shapes.name(file, number); };
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "dwg-info: %s: %s\n", drawing_path.c_str(), warning.c_str());
  for (const dwg::DxfRename& rename : dwg::dxf_renames(drawing)) {
    std::fprintf(stderr, "dwg-info: %s: %.*s name \"%s\" cannot stand in a DXF; written as \"%s\"\n",
                 drawing_path.c_str(), static_cast<int>(rename.table.size()), rename.table.data(),
                 printable(rename.stored).c_str(), rename.written.c_str());
  }
  if (output_path != "-") {
    std::string error;
    if (!dwg::write_dxf_file(drawing, output_path, error, options)) {
      std::fprintf(stderr, "dwg-info: %s\n", error.c_str());
      return 2;
    }
    return 0;
  }
  const std::string text = dwg::write_dxf(drawing, options);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("dwg-info: cannot write the DXF to standard output\n", stderr);
    return 2;
  }
  return 0;
}

}  // namespace tessary::dwg_info
