// The drive map text (TESSARY_DRIVES) from hostile bytes: parsing never
// crashes, and a map made from it resolves paths without crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dos_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::platform;
  const DriveMap map = DriveMap::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  for (char letter = 'A'; letter <= 'Z'; ++letter) (void)map.root(letter);
  const DosPaths paths(map, "/nonexistent-tessary-fuzz");
  (void)paths.resolve_for_create("C:\\PLANS\\A100.DWG");
  (void)paths.resolve_existing("\\..\\X");
  (void)paths.to_dos_path("/nonexistent-tessary-fuzz/a");
  return 0;
}
