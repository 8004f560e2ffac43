// Station configuration files from hostile bytes: reading one must never
// crash, and what Save Config writes must read back to the same settings.
// The one exception is kept as the stations have it: an FLD6 label keeps
// its line end as a blank, so it grows by one blank per save and load (up
// to 16 characters) and only has to start with what was saved. A line
// longer than a read takes (a path of more than 71 characters, which only a
// hand-edited file holds) cannot read back whole and is not compared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/configuration_format.h"
#include "shell/dos_text.h"
#include "shell/settings.h"

namespace {

using tessary::shell::Settings;

Settings load(std::string_view raw_bytes) {
  Settings settings;
  tessary::shell::reset_to_defaults(settings, "ST01");
  tessary::shell::apply_configuration_text(settings, tessary::shell::read_as_dos_text(raw_bytes));
  return settings;
}

std::string save(const Settings& settings) {
  return tessary::shell::write_as_dos_text(tessary::shell::configuration_text(settings));
}

bool every_line_fits(const Settings& settings) {
  const std::string text = tessary::shell::configuration_text(settings);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end - start + 1 > tessary::shell::kConfigurationLineLength) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Settings first = load(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!every_line_fits(first)) return 0;
  Settings second = load(save(first));
  const std::string saved_label = first.field_labels.back();
  if (second.field_labels.back().compare(0, saved_label.size(), saved_label) != 0) std::abort();
  first.field_labels.back() = second.field_labels.back();
  if (save(first) != save(second)) std::abort();
  return 0;
}
