// Compiled shape files (.SHX) from hostile bytes: the reader must report
// damage, never crash, loop or read outside the buffer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "view/display_module/drawing/shx_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)tessary::drawing::parse_shx(std::span<const std::uint8_t>(data, size));
  return 0;
}
