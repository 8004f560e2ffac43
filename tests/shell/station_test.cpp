#include "shell/station.h"

#include <gtest/gtest.h>

namespace tessary::shell {
namespace {

TEST(Station, PaddedNameAndFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab", "AB  "}, {"st01", "ST01"}, {"Drafting7", "DRAFTING7"}, {"x\xe4y", "X\xe4Y "}, {"", "    "}};
  for (const auto& [name, padded] : cases) EXPECT_EQ(padded_station_name(name), padded) << name;
  const Station station("ab");
  EXPECT_EQ(station.name(), "ab");
  EXPECT_EQ(station.swap_file_name(), "ab.TQ$");
  EXPECT_EQ(station.configuration_file_name(), "ab.CFG");
  EXPECT_EQ(station.default_handoff_file(), "AB  .SCR");
}

TEST(Station, StartModeFromFirstWord) {
  using Words = std::vector<std::string>;
  const std::pair<Words, StartMode> cases[] = {
      {{}, StartMode::dos},
      {{"DOS"}, StartMode::dos},
      {{"main"}, StartMode::main},
      {{"Acad"}, StartMode::acad},
      {{"ACADX"}, StartMode::dos},
      {{"other", "MAIN"}, StartMode::dos},
      {{"-headless", "/m", "ACAD"}, StartMode::acad},
      {{"-headless"}, StartMode::dos},
  };
  for (const auto& [words, mode] : cases) EXPECT_EQ(start_mode_from_arguments(words), mode);
}

TEST(Station, InUseText) {
  EXPECT_EQ(station_in_use_text(Station("ST01"), "C:\\TESSARY"),
            "Station ST01 appears to be in use.  If this is not correct then delete the file\n"
            "ST01.TQ$ in the directory C:\\TESSARY and try again.");
}

}  // namespace
}  // namespace tessary::shell
