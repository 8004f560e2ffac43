// The Tables menu of a drawing window end to end, over drawings written by
// the project's own DWG writer: the Layers, Blocks, References and Views
// lists as the transcript reports them, and what confirming them does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario_drawing_fixture.h"

namespace tessary::scenario {
namespace {

using drawings::kAcadView;
using drawings::kQuit;
using drawings::kRecordWindow;
using drawings::redraws;

constexpr char kLayers[] = "key Alt+T\nkey L\n";
constexpr char kBlocks[] = "key Alt+T\nkey B\n";
constexpr char kViews[] = "key Alt+T\nkey V\n";
constexpr char kReferences[] = "key Alt+T\nkey R\n";

class DrawingTablesScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
    scenario.set_env("PM_STATION_ID", "ST01");
  }

  // Opens A-1 (written from `drawing`) and plays `script` in its window.
  ScenarioResult run_on(const dwg::Drawing& drawing, const std::string& script) {
    drawings::make_drawing_office(scenario, {"A-1"}, {});
    drawings::write_drawing(scenario, "PLANS/A-1.DWG", drawing);
    return scenario.run(std::string(kRecordWindow) + kAcadView + script + kQuit);
  }

  // The list lines: title, selected, result, items.
  static std::vector<std::vector<std::string>> lists(const ScenarioResult& result) {
    std::vector<std::vector<std::string>> found;
    for (auto fields : result.events("list")) {
      fields.erase(fields.begin());
      found.push_back(fields);
    }
    return found;
  }

  static std::vector<std::string> items_of(const std::vector<std::string>& list) {
    return {list.begin() + 3, list.end()};
  }

  Scenario scenario;
};

dwg::Drawing with_layers(int extra, std::uint8_t flags_every_tenth = 0) {
  dwg::Drawing drawing = drawings::square_drawing();
  for (int index = 1; index <= extra; ++index) {
    const std::uint8_t flags = (flags_every_tenth != 0 && index % 10 == 0) ? flags_every_tenth : 0;
    dwg::add_layer(drawing, "L" + std::to_string(index), static_cast<std::int16_t>(1 + index % 7), 0, flags);
  }
  return drawing;
}

TEST_F(DrawingTablesScenario, ThreeLayersGiveFiveRowsAndCancelChangesNothing) {
  dwg::Drawing drawing = with_layers(2);
  const ScenarioResult result =
      run_on(drawing, std::string(kLayers) + "shot layers.png\nkey Space\nkey Escape\n" + kLayers + "key Enter\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto shown = lists(result);
  ASSERT_EQ(shown.size(), 2u) << result.output();
  // 5 rows: " Okay " is 7, "Cancel" 8.
  EXPECT_EQ(shown[0][0], "Layers");
  EXPECT_EQ(shown[0][2], "8");
  EXPECT_EQ(items_of(shown[0]), (std::vector<std::string>{" 0", "+L1", "+L2"})) << "Space unmarked layer 0";
  // Cancelled: the marks are as they were and nothing was redrawn.
  EXPECT_EQ(items_of(shown[1]), (std::vector<std::string>{"+0", "+L1", "+L2"}));
  EXPECT_EQ(shown[1][2], "7");
  EXPECT_EQ(redraws(result).size(), 2u) << "the first draw and the one after OK";
}

TEST_F(DrawingTablesScenario, ThirtyLayersGiveTenRowsAndXrefLayersAreNeverListed) {
  const ScenarioResult result = run_on(with_layers(32, dwg::table_flag_xref_dependent), std::string(kLayers) +
                                                                                          "key Escape\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto shown = lists(result);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0][2], "13") << "10 rows, Cancel";
  const auto items = items_of(shown[0]);
  EXPECT_EQ(items.size(), 30u);
  for (const std::string& item : items) EXPECT_NE(item, "+L10") << "flag 0x10";
}

TEST_F(DrawingTablesScenario, OnlyTheFirstTwoHundredEntriesAreListed) {
  const ScenarioResult result = run_on(with_layers(249), std::string(kLayers) + "key Escape\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto items = items_of(lists(result).at(0));
  ASSERT_EQ(items.size(), 200u);
  EXPECT_EQ(items.back(), "+L199");
}

TEST_F(DrawingTablesScenario, ALayerSwitchedOffDisappearsAndAFrozenLayerGoesThroughItsThawMark) {
  dwg::Drawing drawing = drawings::square_drawing();
  const std::int16_t walls = dwg::add_layer(drawing, "WALLS", 2);
  const std::int16_t frozen = dwg::add_layer(drawing, "FROZEN", 3, 0, dwg::layer_flag_frozen);
  dwg::EntityListBuilder entities(drawing.entities);
  entities.style.layer = walls;
  entities.circle({50, 50}, 40);
  entities.style.layer = frozen;
  entities.circle({50, 50}, 10);
  const ScenarioResult result = run_on(
      drawing, "shot before.png\n" + std::string(kLayers) + "key Down\nkey Space\nkey Enter\nshot off.png\n" +
                   kLayers + "key Down\nkey Space\nkey Down\nkey Space\nkey Enter\nshot thawed.png\n" + kLayers +
                   "key Down\nkey Down\nkey Space\nkey Enter\n" + kLayers + "key Escape\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto shown = lists(result);
  ASSERT_EQ(shown.size(), 4u) << result.output();
  EXPECT_EQ(items_of(shown[0]), (std::vector<std::string>{"+0", " WALLS", " FROZEN"}));
  EXPECT_EQ(items_of(shown[1]), (std::vector<std::string>{"+0", "+WALLS", "+FROZEN"}));
  EXPECT_EQ(items_of(shown[2]), (std::vector<std::string>{"+0", "+WALLS", " FROZEN"}));
  EXPECT_EQ(items_of(shown[3]), (std::vector<std::string>{"+0", "+WALLS", " FROZEN"}));
  EXPECT_EQ(redraws(result).size(), 4u);
  const auto before = scenario.read_file("before.png");
  const auto off = scenario.read_file("off.png");
  const auto thawed = scenario.read_file("thawed.png");
  ASSERT_TRUE(before && off && thawed);
  EXPECT_NE(*before, *off) << "the WALLS circle went";
  EXPECT_NE(*before, *thawed) << "the frozen circle shows";
}

TEST_F(DrawingTablesScenario, ABlockMarkedIsDrawnHighlighted) {
  dwg::Drawing drawing = drawings::square_drawing();
  const std::int16_t door = dwg::add_block(drawing, "DOOR");
  dwg::EntityListBuilder door_entities(drawing.blocks[static_cast<std::size_t>(door)].entities);
  door_entities.line({0, 0, 0}, {10, 10, 0});
  drawing.blocks[static_cast<std::size_t>(door)].defined = true;
  dwg::EntityListBuilder entities(drawing.entities);
  dwg::Insert insert;
  insert.block = door;
  insert.insertion = {20, 20};
  entities.insert(insert);
  const ScenarioResult result = run_on(drawing, "shot plain.png\n" + std::string(kBlocks) +
                                                    "key Space\nkey Enter\nshot marked.png\n" + kBlocks +
                                                    "key Escape\n" + kReferences + "key Enter\n" + kViews +
                                                    "key Enter\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto shown = lists(result);
  ASSERT_EQ(shown.size(), 2u) << result.output();
  EXPECT_EQ(items_of(shown[0]), (std::vector<std::string>{"+DOOR"}));
  EXPECT_EQ(items_of(shown[1]), (std::vector<std::string>{"+DOOR"}));
  EXPECT_NE(scenario.read_file("plain.png"), scenario.read_file("marked.png"));
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tThere are no references available."));
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tThere are no views available."));
}

TEST_F(DrawingTablesScenario, ADrawingWithoutBlocksSaysSo) {
  const ScenarioResult result = run_on(drawings::square_drawing(), std::string(kBlocks) + "key Enter\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tThere are no blocks available."));
}

TEST_F(DrawingTablesScenario, ReferenceItemsAreCutAndReadable) {
  dwg::Drawing drawing = drawings::square_drawing();
  const std::int16_t site =
      dwg::add_block(drawing, "SITE", {}, dwg::block_flag_external_reference);
  drawing.blocks[static_cast<std::size_t>(site)].xref_path = "C:\\REFS\\SITE\x01\xE9.DWG";
  const std::int16_t far_away = dwg::add_block(drawing, "FAR", {}, dwg::block_flag_external_reference);
  drawing.blocks[static_cast<std::size_t>(far_away)].xref_path = "C:\\" + std::string(90, 'X') + ".DWG";
  const ScenarioResult result = run_on(drawing, std::string(kReferences) + "shot references.png\nkey Escape\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto shown = lists(result);
  ASSERT_EQ(shown.size(), 1u) << result.output();
  EXPECT_EQ(shown[0][0], "References");
  const auto items = items_of(shown[0]);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], " SITE  XREF: C:\\\\REFS\\\\SITE?\xE9.DWG");
  const std::string far_text = "FAR  XREF: C:\\" + std::string(90, 'X');
  EXPECT_EQ(items[1], " " + std::string(far_text.substr(0, 79)).replace(13, 1, "\\\\"));
}

TEST_F(DrawingTablesScenario, TwentyOfTwentyFiveViewsAndTheListReopensWhereItWasLeft) {
  dwg::Drawing drawing = drawings::square_drawing();
  for (int index = 1; index <= 25; ++index) {
    dwg::add_view(drawing, "V" + std::to_string(index), {static_cast<double>(index), 50.0}, 10.0, 10.0);
  }
  const ScenarioResult result =
      run_on(drawing, std::string(kViews) + "shot views.png\nkey Down\nkey Down\nkey Down\nkey Enter\n" + kViews +
                          "key Escape\n" + kViews + "key Enter\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto shown = lists(result);
  ASSERT_EQ(shown.size(), 3u) << result.output();
  EXPECT_EQ(items_of(shown[0]).size(), 20u);
  EXPECT_EQ(items_of(shown[0]).back(), "V20");
  EXPECT_EQ(shown[0][1], "3");
  EXPECT_EQ(shown[1][1], "3") << "reopened where it was left";
  EXPECT_EQ(shown[2][1], "3");
  const auto drawn = redraws(result);
  ASSERT_EQ(drawn.size(), 3u) << "the first draw and one per confirmed view";
  // View V4: centre 4, 50, 10 units square, in a window wider than high.
  EXPECT_NEAR(drawn[1].ymin + drawn[1].height / 2, 50.0, 1e-2);
  EXPECT_NEAR(drawn[1].xmin + drawn[1].width / 2, 4.0, 1e-2);
}

}  // namespace
}  // namespace tessary::scenario
