// Fast View files end to end: the Record window's thumbnail and the Fast
// Raster viewer over files written by the program's own codec.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scenario/drawing_database_fixture.h"
#include "scenario/scenario_harness.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "view/fast_raster_database.h"
#include "view/fast_view_image.h"
#include "view/fast_view_wallet.h"

namespace tessary::scenario {
namespace {

constexpr char kQuit[] = "key Alt+E\nkey Q\n";
// Main Window menu > Record Display, then the Record window's View menu >
// Fast Raster: the list of view entries.
constexpr char kOpenViewerList[] = "key Alt+W\nkey R\nkey Alt+V\nkey F\n";

// Copies by range and not through a C string, so zero bytes inside the picture data survive.
std::string as_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A wallet file of a striped picture.
std::string wallet_file() {
  // 294 x 254 is the size the capture scenario finds for the drawing area of a 300 x 300 window,
  // whose header runs from 0 to 293 and from 0 to 253.
  gfx::ScreenSurface picture(294, 254);
  for (int y = 0; y < picture.height(); ++y) {
    // Vertical stripes 20 pixels wide, with the colour taken from the column: x = 45 gives 2, and
    // the last column, 293, gives 14. At this width the modulo never wraps.
    for (int x = 0; x < picture.width(); ++x) picture.put_pixel_raw(x, y, static_cast<std::uint8_t>((x / 20) % 16));
  }
  return as_text(view::wallet_file_of(picture));
}

// A full-size view of 201 x 81 pixels.
std::string view_file() {
  // The right and bottom edges are exclusive: 211 - 10 = 201 and 91 - 10 = 81. Filling and
  // encoding use the same rectangle, so the view holds nothing but colour 14.
  gfx::ScreenSurface screen;
  screen.set_pen_colour(14);
  screen.fill_rect({10, 10, 211, 91});
  return as_text(view::encode_fast_view(screen, {10, 10, 211, 91}, {0, 0}, {}));
}

// Provides a station with two drawings, A100 and A200, and no Fast View files. Each test writes
// just the files it needs into PLANS, so a missing file is the default state.
class FastViewScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    scenario.set_env("PM_STATION_ID", "ST01");
    scenario.write_file("ST01.CFG", "RECW: 10 40\r\nDRWP: C:\\DRAW\r\n");
    // A fatal failure here stops the test before its body runs, so a broken database isn't
    // mistaken for a viewer problem.
    ASSERT_TRUE(write_drawing_database(scenario.directory() / "DRAW",
                                       {{"A100", "PLANT", "PUMP HOUSE", "Pump house plan"},
                                        {"A200", "PLANT", "VALVES", "Valve chamber"}},
                                       {{"PLANT", "C", {"PLANS"}}}));
    // The drawings' directory must exist before a test puts its FV and FDB files there.
    std::filesystem::create_directories(scenario.directory() / "PLANS");
  }

  // Takes the first list of the run and drops the four fields before its items, so index 0 is the
  // wallet entry and index n is user entry n. No list at all gives an empty result, which the
  // callers' size assertions catch.
  std::vector<std::string> list_items(const ScenarioResult& result) const {
    const auto lists = result.events("list");
    if (lists.empty()) return {};
    return std::vector<std::string>(lists.front().begin() + 4, lists.front().end());
  }
  // Keeps the events of one kind ("created", "shown" or "closed") for the viewer alone, in
  // transcript order. Only fields up to 3 are guaranteed; the place in fields 4 and 5 is there for
  // callers that ask for "shown".
  std::vector<std::vector<std::string>> windows(const ScenarioResult& result, const std::string& what) const {
    std::vector<std::vector<std::string>> found;
    for (const auto& event : result.events("window")) {
      if (event.size() > 3 && event[1] == what && event[3] == "Fast Raster View") found.push_back(event);
    }
    return found;
  }

  Scenario scenario;
};

// A100 has a wallet file and A200 has none, so a single Next covers both cases. The second dump
// also looks for the name A200, to prove that the record really moved on.
TEST_F(FastViewScenario, ThumbnailShowsTheWalletImageOrNotAvailable) {
  scenario.write_file("PLANS/A100.FV0", wallet_file());
  const ScenarioResult result =
      scenario.run("text first.txt\nkey Alt+W\nkey R\nkey N\ntext second.txt\nkey Escape\n" + std::string(kQuit));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto first = scenario.screen_texts("first.txt");
  EXPECT_TRUE(Scenario::contains_text(first, "Fast Raster"));
  EXPECT_FALSE(Scenario::contains_text(first, "Not Available."));
  const auto second = scenario.screen_texts("second.txt");
  EXPECT_TRUE(Scenario::contains_text(second, " A200    "));
  EXPECT_TRUE(Scenario::contains_text(second, "Not Available."));
}

TEST_F(FastViewScenario, ThumbnailOfAnotherScreenModeIsNotAvailable) {
  // Starts from the same file the previous test displays. Only two header bytes are changed, so
  // the refusal must come from the plane and bit counts and not from a damaged picture.
  std::string file = wallet_file();
  file[165] = 1;  // one plane
  file[103] = 4;  // of four bits
  scenario.write_file("PLANS/A100.FV0", file);
  const ScenarioResult result = scenario.run("text first.txt\n" + std::string(kQuit));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("first.txt"), "Not Available."));
}

// No A100.FDB is written, so the descriptions are the defaults: the wallet entry and 20 user
// entries, 21 in all. The list is left by Escape, and no viewer may have been created.
TEST_F(FastViewScenario, WithoutADatabaseTheListHasTheWalletAndTwentyUserEntries) {
  const ScenarioResult result = scenario.run(std::string(kOpenViewerList) + "key Escape\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto items = list_items(result);
  ASSERT_EQ(items.size(), 21u) << result.output();
  EXPECT_EQ(items[0], "      ** Wallet Sized **");
  for (std::size_t entry = 1; entry < items.size(); ++entry) EXPECT_EQ(items[entry], "User definable.");
  EXPECT_EQ(result.events("list").front()[1], "Select Fast Raster View...");
  EXPECT_TRUE(windows(result, "created").empty());
}

// The missing records are reported one by one, while those that were read are kept. Entry 3
// therefore has its own text and entry 5 falls back to the default.
TEST_F(FastViewScenario, AShortDatabaseGivesADebugBoxForEachMissingEntry) {
  view::Descriptions descriptions = view::default_descriptions();
  descriptions[3] = "Pump detail";
  const auto full = view::encode_database(descriptions);
  // Cuts the file after 4 + 41 * 5 = 209 bytes, which leaves entries 0 to 4 whole and entries 5 to
  // 20 missing.
  scenario.write_file("PLANS/A100.FDB", std::string(full.begin(), full.begin() + 4 + 41 * 5));
  std::string dismiss;
  // Sixteen boxes, one for each entry from 5 to 20, and each needs its own Enter. With fewer, the
  // Escapes that follow would go to a box instead of the list.
  for (int entry = 5; entry <= 20; ++entry) dismiss += "key Enter\n";
  const ScenarioResult result =
      scenario.run(std::string(kOpenViewerList) + dismiss + "key Escape\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto messages = result.events("message");
  ASSERT_EQ(messages.size(), 16u) << result.output();
  for (int entry = 5; entry <= 20; ++entry) {
    // Message 0 belongs to entry 5, hence the shift by 5. The number in the text is the entry's
    // own.
    EXPECT_EQ(messages[static_cast<std::size_t>(entry - 5)][1], "Debug:");
    EXPECT_EQ(messages[static_cast<std::size_t>(entry - 5)][2], std::to_string(entry) + " file read Error 0");
  }
  const auto items = list_items(result);
  ASSERT_EQ(items.size(), 21u);
  EXPECT_EQ(items[3], "Pump detail");
  EXPECT_EQ(items[5], "User definable.");
}

// Three Downs choose entry 3, whose file would be A100.FV3. The second Enter dismisses the
// message, and the failed read must not leave a viewer window behind.
TEST_F(FastViewScenario, AnEntryWithoutItsFileCannotBeRead) {
  const ScenarioResult result =
      scenario.run(std::string(kOpenViewerList) + "key Down\nkey Down\nkey Down\nkey Enter\nkey Enter\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  // The transcript doubles each backslash, and the C++ literal doubles them once more, so four
  // stand here for one in the path.
  EXPECT_TRUE(result.has_transcript_line("message\tCannot read file:\tC:\\\\PLANS\\\\A100.FV3")) << result.output();
  EXPECT_TRUE(windows(result, "created").empty());
}

// Opens entry 5 and then, with the viewer still up, the wallet entry. A second choice replaces the
// window instead of adding one, and each caption has to match its own entry.
TEST_F(FastViewScenario, AViewWithItsDescriptionOpensCaptionedAndReopeningClosesTheOldWindow) {
  view::Descriptions descriptions = view::default_descriptions();
  descriptions[5] = "Valve section";
  const auto database = view::encode_database(descriptions);
  scenario.write_file("PLANS/A100.FDB", std::string(database.begin(), database.end()));
  scenario.write_file("PLANS/A100.FV5", view_file());
  scenario.write_file("PLANS/A100.FV0", wallet_file());
  std::string down5;
  for (int i = 0; i < 5; ++i) down5 += "key Down\n";
  const ScenarioResult result = scenario.run(std::string(kOpenViewerList) + down5 +
                                             "key Enter\ntext viewer.txt\nshot viewer.png\nkey Escape\n"
                                             "key Alt+V\nkey F\nkey Enter\ntext wallet.txt\nkey Escape\nkey Escape\n" +
                                             kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto created = windows(result, "created");
  const auto shown = windows(result, "shown");
  const auto closed = windows(result, "closed");
  // Two created but only one closed: the second viewer is still open when the program quits. These
  // counts also guarantee that the search below finds the lines it looks for.
  ASSERT_EQ(created.size(), 2u) << result.output();
  ASSERT_EQ(closed.size(), 1u) << result.output();
  ASSERT_EQ(shown.size(), 2u);
  // With " Resize On  " the window stands at (20, 40).
  EXPECT_EQ(shown[0][4], "20");
  EXPECT_EQ(shown[0][5], "40");
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("viewer.txt"), "A100     Valve section"));
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("wallet.txt"), "A100           ** Wallet Sized **"));
  // The old window went before the new one came.
  std::size_t closed_at = 0;
  std::size_t second_created_at = 0;
  // Works on the raw transcript because the event lists are split by kind and lose the order
  // between kinds. rfind at position 0 tests for a prefix. Later matches overwrite earlier ones,
  // so the creation kept is that of the second viewer.
  for (std::size_t line = 0; line < result.transcript.size(); ++line) {
    if (result.transcript[line].rfind("window\tclosed\t", 0) == 0) closed_at = line;
    if (result.transcript[line].rfind("window\tcreated\t", 0) == 0 &&
        result.transcript[line].find("Fast Raster View") != std::string::npos) {
      second_created_at = line;
    }
  }
  EXPECT_LT(closed_at, second_created_at);
}

TEST_F(FastViewScenario, TheViewerIsReactivatedFromTheWindowMenuAndResizeOffUsesTheStoredPlace) {
  // Replaces the configuration from SetUp, so its RECW and DRWP lines have to be repeated. The FV
  // line covers x from 200 to 440 and y from 220 to 400, and the later click at (320, 380) falls
  // inside it.
  scenario.write_file("ST01.CFG", "RECW: 10 40\r\nDRWP: C:\\DRAW\r\nFV: 200 220 240 180\r\n");
  scenario.write_file("PLANS/A100.FV0", wallet_file());
  // Resize Off, open the wallet image, leave to the main loop, come back by
  // the Window menu's " Fast Raster    ", leave again, come back by a press
  // into the window and close it by its Control menu.
  const ScenarioResult result = scenario.run(
      "key Alt+W\nkey R\nkey Alt+V\nkey R\nkey Alt+V\nkey F\nkey Enter\nkey Escape\nkey Escape\n"
      "key Alt+W\nkey F\nkey Escape\nclick 320 380\nkey Alt+C\nkey C\nkey Alt+W\nkey F\nkey Enter\n" +
      std::string(kQuit));
  ASSERT_EQ(result.exit_code, 0) << result.output();
  // Coming back by the menu or by a press must raise the existing window. A second "shown" event
  // would mean that it had been opened again.
  const auto shown = windows(result, "shown");
  ASSERT_EQ(shown.size(), 1u) << result.output();
  EXPECT_EQ(shown[0][4], "200");
  EXPECT_EQ(shown[0][5], "220");
  EXPECT_EQ(windows(result, "closed").size(), 1u) << result.output();
  // After Close the Window menu has no Fast Raster window to offer.
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tWindow not available.")) << result.output();
}

// The viewer must still be open when the configuration is saved. The two Escapes only leave the
// windows for the main loop, as the next menu keys need.
TEST_F(FastViewScenario, SaveConfigWritesTheOpenViewersPlaceAndSize) {
  scenario.write_file("PLANS/A100.FV0", wallet_file());
  const ScenarioResult result = scenario.run(std::string(kOpenViewerList) +
                                             "key Enter\nkey Escape\nkey Escape\nkey Alt+F\nkey S\nkey Enter\nkey Y\n" +
                                             kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto configuration = scenario.read_file("ST01.CFG");
  ASSERT_TRUE(configuration.has_value());
  // The window's outer rectangle: 170 wide at (20, 40); the stored
  // rectangle of the FAX window, which is not open.
  EXPECT_NE(configuration->find("FV: 20 40 170 "), std::string::npos) << *configuration;
  // The ST01.CFG from SetUp has no FX line, so these numbers aren't simply copied through from it.
  EXPECT_NE(configuration->find("FX: 300 300 100 100"), std::string::npos) << *configuration;
}

}  // namespace
}  // namespace tessary::scenario
