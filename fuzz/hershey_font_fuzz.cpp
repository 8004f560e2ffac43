// Hershey font files (.jhf) from hostile bytes: damaged records are skipped,
// never read outside the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "view/display_module/drawing/hershey_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)tessary::drawing::parse_hershey_font(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
