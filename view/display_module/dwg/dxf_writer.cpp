#include "view/display_module/dwg/dxf_writer.h"

#include <cstdio>
#include <memory>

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

bool write_dxf_file(const Drawing& drawing, const std::filesystem::path& path, std::string& error,
                    const DxfOptions& options) {
  const std::string text = write_dxf(drawing, options);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || std::fflush(file.get()) != 0) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace tessary::dwg
