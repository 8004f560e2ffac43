// Headless scripts from hostile bytes: every line is either a command or an
// error naming its line, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/ui_toolkit/backend/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessary::tk::ScriptParse parse =
      tessary::tk::parse_script(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scr");
  if (parse.script.has_value() == !parse.errors.empty()) std::abort();
  return 0;
}
