#include "web/office_setup.h"

#include <cstdlib>

#include "shell/configuration.h"
#include "shell/station.h"
#include "shell/station_check.h"
#include "shell/window_slots.h"

namespace tessary::web {
namespace {

// The station name for the configuration's defaults (the hand-off file name
// the catalogue never uses).
std::string station_name() {
  const char* name = std::getenv(shell::kStationVariable);
  return name != nullptr && *name != '\0' ? name : "WEB";
}

bool read_configuration(const platform::DosPaths& paths, const std::string& dos_name, OfficeSetup& setup) {
  const shell::Station station(station_name());
  shell::WindowSlotTable slots;
  return shell::read_configuration_file(paths, dos_name, station, setup.settings, slots);
}

}  // namespace

bool load_office_setup(const std::filesystem::path& name, const std::optional<std::filesystem::path>& config_file,
                       OfficeSetup& setup, std::string& error) {
  setup.database = name;
  setup.paths = platform::DosPaths::from_environment();
  if (config_file) {
    // A host path: read from its own directory by its file name.
    const std::filesystem::path absolute = std::filesystem::absolute(*config_file);
    const platform::DosPaths beside(setup.paths.drive_map(), absolute.parent_path());
    if (!read_configuration(beside, absolute.filename().string(), setup)) {
      error = "cannot read the configuration file " + config_file->string();
      return false;
    }
    setup.configuration_file = config_file->string();
  } else if (const char* station = std::getenv(shell::kStationVariable); station != nullptr && *station != '\0') {
    const std::string dos_name =
        shell::startup_configuration_name(shell::Station(station), std::getenv(shell::kConfigurationVariable));
    if (read_configuration(setup.paths, dos_name, setup)) setup.configuration_file = dos_name;
  }
  if (setup.configuration_file.empty()) setup.settings = shell::Settings{};
  setup.labels = db::FieldLabels::from_settings(setup.settings);
  setup.display.font_path = setup.settings.font_path;
  return true;
}

}  // namespace tessary::web
