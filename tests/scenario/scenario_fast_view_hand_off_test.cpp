// The Fast Raster window as a source of the AutoCAD hand-off: its window
// record is the record it last drew from, whatever the Record window shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenario/scenario_hand_off_fixture.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/fast_view_wallet.h"

namespace tessary::scenario::hand_off {
namespace {

using FastViewHandOffScenario = HandOffScenario;

TEST_F(FastViewHandOffScenario, TheFvSourceHandsOffTheViewersRecord) {
  std::filesystem::create_directories(scenario.directory() / "D.3");
  const std::vector<std::uint8_t> wallet = view::wallet_file_of(gfx::ScreenSurface(294, 254));
  scenario.write_file("D.3/DM-100.FV0", std::string(wallet.begin(), wallet.end()));
  // DM-100 in the viewer, then Next to DM-200; the hand-off's list starts
  // on the Record window (entry 4), Home picks the FV window.
  const ScenarioResult result = run_to_end(
      "key Alt+W\nkey R\nkey Alt+V\nkey F\nkey Enter\nkey Escape\nkey N\nkey Escape\n" + std::string(kUseDrawing) +
          "key Home\nkey Enter\nkey Enter\n",
      "MAIN");
  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 2u) << result.output();
  EXPECT_EQ(lists[1][4], " FVW DM-100  ");
  EXPECT_EQ(lists[1][8], " REC DM-200  ");
  const std::string file = hand_off_file();
  EXPECT_EQ(file.substr(0, 10), "DM-100  \r\n") << file;
  expect_checked_out("DAM3", "DM-100", 2);
}

}  // namespace
}  // namespace tessary::scenario::hand_off
