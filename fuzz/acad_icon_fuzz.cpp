// ACAD.ICN from hostile bytes: damage is reported, and an icon that decodes
// has the pixels its size promises, each a palette colour or transparent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::shell;
  const IconFileResult result =
      decode_first_icon(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!result.icon) return 0;
  const Icon& icon = *result.icon;
  if (icon.width < 1 || icon.height < 1 || icon.width > kMaxIconSide || icon.height > kMaxIconSide ||
      icon.pixels.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height)) {
    std::abort();
  }
  for (const std::uint8_t pixel : icon.pixels) {
    if (pixel > 15 && pixel != kTransparentPixel) std::abort();
  }
  const IconFileResult again = decode_first_icon(encode_icon_file({icon}));
  if (!again.icon || again.icon->pixels != icon.pixels) std::abort();
  return 0;
}
