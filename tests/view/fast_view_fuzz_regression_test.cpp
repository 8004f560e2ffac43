// Inputs kept from fuzzing the Fast View reader: each file is checked and
// drawn through the program's own file operations at the thumbnail's place
// and must end with a status, never a crash or an overrun.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/ui_toolkit/toolkit_fixture.h"
#include "view/fast_view_files.h"

namespace tessary::view {
namespace {

namespace fs = std::filesystem;

TEST(FastViewFuzzRegressions, EveryKeptInputEndsWithAStatus) {
  const fs::path directory = fs::path(TESSARY_SOURCE_DIR) / "tests/view/fast_view_fuzz_regressions";
  platform::DriveMap map;
  map.set('C', directory);
  const platform::DosPaths paths(map, directory, 'C');
  auto toolkit = tk::testing::headless("");
  FastViewFiles files(*toolkit, paths);
  int files_seen = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string dos_path = "C:\\" + entry.path().filename().string();
    const FastViewCheck check = files.check(dos_path);
    toolkit->surface().set_clip(gfx::Rect{420, 118, 580, 238});
    const int drawn = files.draw({420, 118}, dos_path);
    toolkit->surface().reset_clip();
    EXPECT_TRUE(drawn == 0 || drawn == -1) << entry.path();
    // A file that passes the check on this screen draws in full.
    if (check.status == 0) EXPECT_EQ(drawn, 0) << entry.path();
    ++files_seen;
  }
  EXPECT_GT(files_seen, 0);
}

}  // namespace
}  // namespace tessary::view
