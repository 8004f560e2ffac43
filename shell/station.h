// The work station this copy runs on, named by PM_STATION_ID, and the start
// mode taken from the command line. Both are fixed at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary::shell {

inline constexpr char kStationVariable[] = "PM_STATION_ID";
inline constexpr char kSwapVariable[] = "TS_SWAP";
inline constexpr char kConfigurationVariable[] = "TQ_CFG";
inline constexpr char kUserMarker[] = "-TS-";
inline constexpr char kVersion[] = "1.1.0";

enum class StartMode : int {
  dos = 0,   // from the DOS prompt: the AutoCAD hand-off is refused
  main = 1,  // from AutoCAD's main menu
  acad = 2,  // from inside the AutoCAD drawing editor
};

// The mode named by the first word of the command line that is not a
// display or mouse switch ("/" or "-"): "DOS", "MAIN" or "ACAD" in any case;
// any other word, or none, is DOS.
StartMode start_mode_from_arguments(const std::vector<std::string>& arguments);

class Station {
 public:
  explicit Station(std::string name);

  const std::string& name() const { return name_; }
  // Upper-cased (a to z only) and blank-padded to at least four characters.
  const std::string& padded_name() const { return padded_name_; }
  // name + ".TQ$": the toolkit's swap file, whose presence means "in use".
  std::string swap_file_name() const { return name_ + ".TQ$"; }
  // name + ".CFG": the configuration file unless TQ_CFG names another.
  std::string configuration_file_name() const { return name_ + ".CFG"; }
  // padded name + ".SCR": the default hand-off file.
  std::string default_handoff_file() const { return padded_name_ + ".SCR"; }

 private:
  std::string name_;
  std::string padded_name_;
};

std::string padded_station_name(std::string_view station_name);

// The text printed when the station's swap file is found; `directory` is
// the directory that holds it.
std::string station_in_use_text(const Station& station, std::string_view directory);

}  // namespace tessary::shell
