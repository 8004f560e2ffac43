// The checks before the toolkit starts, on the DOS text screen: the station
// must be named, and no other copy may be running on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "shell/station.h"

namespace tessary::shell {

struct StationCheck {
  std::optional<Station> station;  // set when the program may start
  std::string refusal;             // the text to print otherwise
  int exit_code = 0;               // 1 for a refusal
};

// PM_STATION_ID missing or empty: "PM_STATION_ID not set". A file station +
// ".TQ$" in the current directory: the in-use text, naming that directory
// (the host's, where the user deletes the file). `station_variable` is the
// variable's value (nullptr when unset).
StationCheck check_station(const char* station_variable, const platform::DosPaths& paths);

// The configuration file to load at start-up: TQ_CFG when set, else
// station + ".CFG".
std::string startup_configuration_name(const Station& station, const char* tq_cfg_variable);

}  // namespace tessary::shell
