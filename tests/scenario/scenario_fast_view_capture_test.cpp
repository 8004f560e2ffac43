// Save FVW end to end: a drawing window's picture captured into the wallet
// image and a described view, read back by the thumbnail and the viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario_drawing_fixture.h"
#include "scenario/scenario_harness.h"
#include "view/fast_view_format.h"

namespace tessary::scenario {
namespace {

using drawings::kAcadView;
using drawings::kRecordWindow;

// In the drawing window: Control > " Save FVW ", the list of view entries.
constexpr char kSaveFvw[] = "key Alt+C\nkey S\n";
constexpr char kQuit[] = "key Alt+E\nkey Q\n";

// GoogleTest builds a new fixture for each TEST_F, so the files one test captures can't be seen by
// the next. A skip in SetUp keeps the test body from running when either program hasn't been
// built.
class FastViewCaptureScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
    scenario.set_env("PM_STATION_ID", "ST01");
  }

  // Steps over the file header and decodes the fixed-size image header right after it. The file
  // must be at least as long as both headers together, because subspan and first don't check the
  // length; callers first assert that the file exists.
  view::ImageHeader header_of(const std::string& file) const {
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    return view::decode_image_header(std::span(bytes).subspan(view::kFastViewHeaderBytes).first<view::kImageHeaderBytes>());
  }
  // Turns each "shown" event into "title x y", for example "Fast Raster View 20 40", so that one
  // string comparison covers both the window and its place. Fields 3 to 5 are read, hence the size
  // check.
  std::vector<std::string> shown_windows(const ScenarioResult& result) const {
    std::vector<std::string> lines;
    for (const auto& fields : result.events("window")) {
      if (fields.size() > 5 && fields[1] == "shown") lines.push_back(fields[3] + " " + fields[4] + " " + fields[5]);
    }
    return lines;
  }

  Scenario scenario;
};

// One script covers both sides of a capture. The screen is dumped before the save and again after
// it, so the change from "Not Available." to a thumbnail can only come from the file written in
// between.
TEST_F(FastViewCaptureScenario, WalletCaptureIsTheThumbnailAndTheViewersWalletImage) {
  // Drawing window 1 at (20, 60) would lie under the wallet window.
  drawings::make_drawing_office(scenario, {"A100", "A200"}, {"A100"}, "A1: 20 60 300 300\r\n");
  // Enter on the untouched list takes its first entry, the wallet image, which is why the file
  // read below ends in FV0. The later Alt+V, F, Enter opens the same entry in the viewer.
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + "text before.txt\n" + kAcadView + kSaveFvw +
                                             "key Enter\nkey Escape\n"
                                             "key Alt+C\nkey D\ntext after.txt\n"
                                             "key Alt+V\nkey F\nkey Enter\nkey Escape\nkey Escape\n" +
                                             kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto shown = shown_windows(result);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "** Wallet Image ** 0 0"), shown.end()) << result.output();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Fast Raster View 20 40"), shown.end()) << result.output();

  const auto file = scenario.read_file("PLANS/A100.FV0");
  ASSERT_TRUE(file.has_value()) << result.output();
  EXPECT_EQ(file->substr(0, 15), "FastView V1.0  ");
  const view::ImageHeader header = header_of(*file);
  EXPECT_EQ(header.xmin, 1);
  EXPECT_EQ(header.ymin, 30);
  EXPECT_EQ(header.xmax, 161);
  EXPECT_EQ(header.ymax, 150);
  // Guards the check on after.txt: had a thumbnail been there from the start, its presence after
  // the save would prove nothing.
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("before.txt"), "Not Available."));
  const auto after = scenario.screen_texts("after.txt");
  EXPECT_TRUE(Scenario::contains_text(after, "Fast Raster"));
  EXPECT_FALSE(Scenario::contains_text(after, "Not Available."));
}

// Saves under a user entry instead of the wallet one. Five Downs from entry 0 reach entry 5, and
// that number shows up again in the extension FV5, in the database offset and in the list index.
TEST_F(FastViewCaptureScenario, AUserViewIsDescribedAndShownWithItsDescription) {
  drawings::make_drawing_office(scenario, {"A100"}, {"A100"});
  std::string down5;
  for (int i = 0; i < 5; ++i) down5 += "key Down\n";
  // The same five Downs are used in the save list and in the viewer's list, so both must land on
  // the same entry.
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView + kSaveFvw + down5 +
                                             "key Enter\nkey Ctrl+Y\ntype Valve section\nkey Enter\nkey Escape\n"
                                             "key Alt+V\nkey F\n" + down5 + "key Enter\ntext viewer.txt\n"
                                             "key Escape\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto database = scenario.read_file("PLANS/A100.FDB");
  ASSERT_TRUE(database.has_value()) << result.output();
  // 4 leading bytes and 21 records of 41 bytes: 4 + 41 * 21 = 865. The whole database is written
  // even though only one entry was described.
  ASSERT_EQ(database->size(), 865u);
  // Entry 5 starts at 4 + 41 * 5 = 209. The explicit length 14 keeps the terminating zero in the
  // expected string, so leftover text behind the 13 letters would fail the comparison.
  EXPECT_EQ(database->substr(4 + 41 * 5, 14), std::string("Valve section\0", 14));
  const auto file = scenario.read_file("PLANS/A100.FV5");
  ASSERT_TRUE(file.has_value()) << result.output();
  const view::ImageHeader header = header_of(*file);
  // The drawing area of a 300 x 300 drawing window, in its own coordinates.
  EXPECT_EQ(header.xmin, 0);
  EXPECT_EQ(header.ymin, 0);
  EXPECT_EQ(header.xmax, 293);
  EXPECT_EQ(header.ymax, 253);
  // The first list belongs to the save and the second to the viewer. Four fields precede the
  // items, so entry 5 is field 9; finding the text there shows that the viewer read back the saved
  // description.
  const auto lists = result.events("list");
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[1][4 + 5], "Valve section");
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("viewer.txt"), "A100     Valve section"))
      << result.output();
}

// Same steps as the wallet capture, but with a 560 x 400 window instead of 300 x 300. The second
// Enter answers the warning.
TEST_F(FastViewCaptureScenario, ADrawingWindowTooBigForTheWalletIsRefused) {
  drawings::make_drawing_office(scenario, {"A100"}, {"A100"}, "A1: 0 0 560 400\r\n");
  const ScenarioResult result =
      scenario.run(std::string(kRecordWindow) + kAcadView + kSaveFvw + "key Enter\nkey Enter\nkey Escape\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  // The transcript holds the line break of the message as a backslash and an n, hence the doubled
  // backslash here.
  EXPECT_TRUE(result.has_transcript_line(
      "message\tWarning:\tSource window is too big for operation\\nPlease reduce the size and try again."))
      << result.output();
  // The refusal has to come before any output: not even an empty FV0 may remain.
  EXPECT_FALSE(scenario.exists("PLANS/A100.FV0"));
}

}  // namespace
}  // namespace tessary::scenario
