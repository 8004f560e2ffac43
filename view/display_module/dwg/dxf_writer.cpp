#include "view/display_module/dwg/dxf_writer.h"

#include <cstdint>
#include <span>

#include "platform/user_files.h"
#include "view/display_module/dwg/dxf_sections.h"

namespace tessary::dwg {
std::string write_dxf(const Drawing& drawing, const DxfOptions& options) {
  std::string text;
  text.reserve(4096 + drawing.entities.entities.size() * 160);
  DxfGroups out(text);
  const DxfNames names(drawing, options);
  write_dxf_header(out, drawing, names);
  write_dxf_tables(out, drawing, names);
  write_dxf_blocks(out, drawing, names);
  write_dxf_entities(out, drawing, names);
  out.start("EOF");
  return text;
}

std::vector<DxfRename> dxf_renames(const Drawing& drawing) {
  const DxfOptions options;
  return DxfNames(drawing, options).renames();
}

bool write_dxf_file(const Drawing& drawing, const std::filesystem::path& path, std::string& error,
                    const DxfOptions& options) {
  const std::string text = write_dxf(drawing, options);
  if (!platform::replace_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace tessary::dwg
