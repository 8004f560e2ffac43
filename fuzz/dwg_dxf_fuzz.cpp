// libFuzzer target: DWG to DXF. Whatever drawing the reader takes from the
// bytes, the DXF written of it is read by the tests' own DXF reader: every
// group code is paired with a value, and every table name is one a
// Release 12 name may be (no byte below 32, none of < > / \ " : ; ? = `
// and comma, a "*" only in front).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dxf_writer.h"
#include "view/display_module/dwg/dwg_dxf_oracle.h"

namespace {

bool legal_name(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 32 || c == 127) return false;
    if (std::string_view("<>/\\\":;?=`,").find(static_cast<char>(c)) != std::string_view::npos) return false;
    if (c == '*' && i != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::dwg;
  const ReadResult result = read_drawing(std::span<const std::uint8_t>(data, size));
  if (!result.ok()) return 0;
  const std::string text = write_dxf(*result.drawing);
  const auto dxf = testing::parse_dxf(text);
  if (!dxf) __builtin_trap();  // a group code without its value, or no number
  for (const auto& [table, entries] : dxf->tables) {
    for (const testing::DxfEntity& entry : entries) {
      const std::optional<std::string> name = entry.text(2);
      if (name && !legal_name(*name)) __builtin_trap();
    }
  }
  for (const std::string& name : dxf->block_names) {
    if (!legal_name(name)) __builtin_trap();
  }
  return 0;
}
