// libFuzzer target: the drawing reader on any bytes, with and without
// Release 11 allowed, and the writer on whatever was read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::dwg;
  const std::span<const std::uint8_t> bytes(data, size);
  const ReadResult refused = read_drawing(bytes, {.allow_release_11 = false});
  const ReadResult result = read_drawing(bytes);
  if (result.ok()) {
    // What was read can always be written and read again.
    const auto written = write_drawing(*result.drawing);
    const ReadResult again = read_drawing(written);
    if (!again.ok()) __builtin_trap();
  }
  (void)refused;
  return 0;
}
