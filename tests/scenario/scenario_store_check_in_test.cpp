// Check-in at start-up end to end: the pending check-out in the .CIO file,
// the question, the note dialog, the stored time and the time log.
#include <gtest/gtest.h>

#include "scenario/scenario_harness.h"
#include "scenario/scenario_store_fixture.h"

namespace tessary::scenario {
namespace {

constexpr char kQuit[] = "key Alt+E\nkey Q\n";

// Index order: DAM3 DM-100 (2), DAM3 DM-200 (1).
constexpr char kDrawings[] =
    "DWGNAME,PROJECT,HOURS,MINUTES,SECONDS,NOTES\n"
    "DM-200,DAM3,0,0,1,Old note\n"
    "DM-100,DAM3,0,0,0,\n";
constexpr char kProjects[] = "PROJECT\nDAM3\n";
constexpr std::int64_t kTwoHours = 2 * 3600;

class StoreCheckInScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
    scenario.set_env("PM_STATION_ID", "ST01");
    scenario.set_env("TZ", "UTC");
    store::make_office(scenario, kDrawings, kProjects);
  }

  // The drawings as da-ruve exports them.
  std::string exported() {
    EXPECT_EQ(store::run_da_ruve(scenario, "export OFFICE"), 0);
    return scenario.read_file("da-ruve.log").value_or("");
  }
  bool checkout_pending() const {
    const std::string bytes = scenario.read_file("OFFICE.CIO").value_or("");
    return bytes.size() == 26 && bytes.substr(18, 4) != std::string(4, '\xFF');
  }

  Scenario scenario;
};

TEST_F(StoreCheckInScenario, YesAddsTheTimeLogsItAndStartsAtTheDrawing) {
  scenario.write_file("OFFICE.CIO",
                      store::checkout_bytes("DAM3", "DM-200", store::now_seconds() - kTwoHours, 1));
  const ScenarioResult result = scenario.run(
      std::string("key Y\ntype Revised\nkey Tab\nkey Enter\ntext start.txt\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto alerts = result.events("alert");
  ASSERT_EQ(alerts.size(), 1u) << result.output();
  EXPECT_EQ(alerts[0][1], "Drawing DM-200   in project DAM3     has been checked out.");
  EXPECT_EQ(alerts[0][2], "Do you wish to check it in ?");
  const auto forms = result.events("form");
  ASSERT_EQ(forms.size(), 1u) << result.output();
  EXPECT_EQ(forms[0][1], "Drawing Check-In");
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("start.txt"), " DM-200  "));

  EXPECT_FALSE(checkout_pending());
  const std::string drawings = exported();
  EXPECT_NE(drawings.find("DM-200,DAM3"), std::string::npos) << drawings;
  EXPECT_NE(drawings.find(",2,0,"), std::string::npos) << drawings;  // hours 2, minutes 0
  EXPECT_NE(drawings.find("Revised"), std::string::npos) << drawings;
  EXPECT_TRUE(scenario.exists("OFFICE.TIM"));
}

TEST_F(StoreCheckInScenario, NoKeepsTheCheckoutPendingAndStartsAtTheDrawing) {
  scenario.write_file("OFFICE.CIO",
                      store::checkout_bytes("DAM3", "DM-200", store::now_seconds() - kTwoHours, 1));
  const ScenarioResult result = scenario.run(std::string("key N\ntext start.txt\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_EQ(result.events("alert").size(), 1u);
  EXPECT_TRUE(result.events("form").empty());
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("start.txt"), " DM-200  "));
  EXPECT_TRUE(checkout_pending());
  EXPECT_FALSE(scenario.exists("OFFICE.TIM"));
}

TEST_F(StoreCheckInScenario, CancelInTheNoteDialogStillChecksIn) {
  scenario.write_file("OFFICE.CIO",
                      store::checkout_bytes("DAM3", "DM-200", store::now_seconds() - kTwoHours, 1));
  const ScenarioResult result = scenario.run(std::string("key Y\nkey Escape\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_FALSE(checkout_pending());
  const std::string drawings = exported();
  EXPECT_NE(drawings.find("Old note"), std::string::npos) << drawings;
  EXPECT_TRUE(scenario.exists("OFFICE.TIM"));
}

TEST_F(StoreCheckInScenario, NothingPendingStartsAtTheDrawingLastHandedOverWithoutAQuestion) {
  scenario.write_file("OFFICE.CIO", store::checkout_bytes("DAM3", "DM-200", -1, 1));
  const ScenarioResult result = scenario.run(std::string("text start.txt\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.events("alert").empty());
  EXPECT_TRUE(Scenario::contains_text(scenario.screen_texts("start.txt"), " DM-200  "));
}

TEST_F(StoreCheckInScenario, ClockSetBackLeavesTheCheckoutPending) {
  scenario.write_file("OFFICE.CIO",
                      store::checkout_bytes("DAM3", "DM-200", store::now_seconds() + 3600, 1));
  const ScenarioResult result = scenario.run(std::string("key Y\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(checkout_pending());
  EXPECT_TRUE(result.events("form").empty());
}

}  // namespace
}  // namespace tessary::scenario

namespace tessary::scenario {
namespace {

// The click that closes the note dialog leaves the pointer resting over the
// Record window, and Escape at the main menu bar activates the window under
// the pointer: the first Escape enters the Record window, the second leaves
// it for the main menu, where Alt+E, Q quits.
TEST_F(StoreCheckInScenario, AfterANoteDialogClosedWithTheMouseEscapeGoesToTheWindowUnderThePointer) {
  scenario.write_file("OFFICE.CIO",
                      store::checkout_bytes("DAM3", "DM-200", store::now_seconds() - kTwoHours, 1));
  // The dialog (513 x 255) stands centred: its OK button spans x 152..208,
  // y 328..348 on the 640 x 480 screen.
  const ScenarioResult result =
      scenario.run("key Y\ntype Clicked\nclick 180 338\nkey Escape\nkey Escape\nkey Alt+E\nkey Q\n");
  EXPECT_EQ(result.exit_code, 0) << result.output();
  EXPECT_NE(result.stdout_text.find("Thank you for using Tessary."), std::string::npos) << result.output();
  EXPECT_FALSE(checkout_pending());
  EXPECT_NE(exported().find("Clicked"), std::string::npos);
}

}  // namespace
}  // namespace tessary::scenario
