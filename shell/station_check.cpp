#include "shell/station_check.h"

#include "platform/dos_files.h"

namespace tessary::shell {

StationCheck check_station(const char* station_variable, const platform::DosPaths& paths) {
  StationCheck check;
  // DOS cannot hold an empty variable, and an empty name would let any
  // number of copies run: empty is not set.
  if (station_variable == nullptr || *station_variable == '\0') {
    check.refusal = "PM_STATION_ID not set";
    check.exit_code = 1;
    return check;
  }
  Station station(station_variable);
  // A swap file left in the current directory means another copy runs here
  // (or one crashed and left it behind).
  if (platform::file_exists(paths, station.swap_file_name())) {
    const platform::ResolvedPath swap_file = paths.resolve_existing(station.swap_file_name());
    check.refusal = station_in_use_text(station, swap_file.host.parent_path().string());
    check.exit_code = 1;
    return check;
  }
  check.station = std::move(station);
  return check;
}

std::string startup_configuration_name(const Station& station, const char* tq_cfg_variable) {
  if (tq_cfg_variable != nullptr) return tq_cfg_variable;
  return station.configuration_file_name();
}

}  // namespace tessary::shell
