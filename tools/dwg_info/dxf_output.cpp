#include "tools/dwg_info/dxf_output.h"

#include <cstdio>
#include <filesystem>

#include "view/display_module/dwg/dxf_writer.h"

namespace tessary::dwg_info {

int run_dxf(const dwg::Drawing& drawing, const std::vector<std::string>& warnings, const std::string& drawing_path,
            const std::string& output_path) {
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "dwg-info: %s: %s\n", drawing_path.c_str(), warning.c_str());
  if (output_path != "-") {
    std::error_code ignored;
    if (std::filesystem::equivalent(drawing_path, output_path, ignored)) {
      std::fprintf(stderr, "dwg-info: %s is the drawing itself; the DXF would overwrite it\n", output_path.c_str());
      return 2;
    }
    std::string error;
    if (!dwg::write_dxf_file(drawing, output_path, error)) {
      std::fprintf(stderr, "dwg-info: %s\n", error.c_str());
      return 2;
    }
    return 0;
  }
  const std::string text = dwg::write_dxf(drawing);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("dwg-info: cannot write the DXF to standard output\n", stderr);
    return 2;
  }
  return 0;
}

}  // namespace tessary::dwg_info
