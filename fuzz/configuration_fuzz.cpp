// Station configuration files from hostile bytes: reading one must never
// crash, and what Save Config writes must read back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/configuration_format.h"
#include "shell/dos_text.h"
#include "shell/settings.h"

namespace {

std::string load_and_save(std::string_view raw_bytes) {
  tessary::shell::Settings settings;
  tessary::shell::reset_to_defaults(settings, "ST01");
  tessary::shell::apply_configuration_text(settings, tessary::shell::read_as_dos_text(raw_bytes));
  return tessary::shell::write_as_dos_text(tessary::shell::configuration_text(settings));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string saved = load_and_save(std::string_view(reinterpret_cast<const char*>(data), size));
  if (load_and_save(saved) != saved) std::abort();
  return 0;
}
