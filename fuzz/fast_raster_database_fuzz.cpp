// libFuzzer target: any bytes as a Fast Raster View database: the read
// gives 21 descriptions of at most 40 characters, and writing them back
// reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "view/fast_raster_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::view;
  const DatabaseRead read = decode_database(std::span<const std::uint8_t>(data, size));
  for (const std::string& description : read.descriptions) {
    if (description.size() > kDescriptionLength) std::abort();
  }
  const auto written = encode_database(read.descriptions);
  const DatabaseRead again = decode_database(written);
  if (again.descriptions != read.descriptions || !again.missing_entries.empty()) std::abort();
  return 0;
}
