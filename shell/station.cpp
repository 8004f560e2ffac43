#include "shell/station.h"

#include <cctype>

namespace tessary::shell {
namespace {

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

StartMode start_mode_from_arguments(const std::vector<std::string>& arguments) {
  for (const std::string& word : arguments) {
    if (!word.empty() && (word[0] == '/' || word[0] == '-')) continue;
    const std::string upper = upper_ascii(word);
    if (upper == "MAIN") return StartMode::main;
    if (upper == "ACAD") return StartMode::acad;
    return StartMode::dos;
  }
  return StartMode::dos;
}

std::string padded_station_name(std::string_view station_name) {
  std::string padded = upper_ascii(station_name);
  if (padded.size() < 4) padded.resize(4, ' ');
  return padded;
}

Station::Station(std::string name)
    : name_(std::move(name)), padded_name_(padded_station_name(name_)) {}

std::string station_in_use_text(const Station& station, std::string_view directory) {
  return "Station " + station.name() +
         " appears to be in use.  If this is not correct "
         "then delete the file\n" +
         station.swap_file_name() + " in the directory " + std::string(directory) +
         " and try again.";
}

}  // namespace tessary::shell
