// The soft search end to end: the Record window's Search menu ranks small
// drawing databases written by our table library.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scenario/drawing_database_fixture.h"
#include "scenario/scenario_harness.h"

namespace tessary::scenario {
namespace {

constexpr char kRecordWindow[] = "key Alt+W\nkey R\n";
constexpr char kLeave[] = "key Escape\nkey Alt+E\nkey Q\n";
constexpr char kResultsTitle[] = "Select record to view...";
constexpr char kList[] = "key Alt+S\nkey L\n";
constexpr char kSummary[] = "key Alt+S\nkey I\nkey Enter\n";
constexpr char kInfo[] = "key Alt+D\nkey I\nkey Enter\n";

// Chooses row `field` of the soft field list and searches for `words`; the
// script then waits until the scan has ended.
std::string soft_search(int field, const std::string& words) {
  std::string script = "key Alt+S\nkey S\n";
  for (int i = 0; i < field; ++i) script += "key Down\n";
  script += "key Enter\n";
  if (!words.empty()) script += "type " + words + "\n";
  return script + "key Enter\nwait 60000\n";
}

std::string entry(const std::string& name, const std::string& project, std::string third) {
  third.resize(30, ' ');
  char text[64];
  std::snprintf(text, sizeof text, "%-8s | %-8s | %s", name.c_str(), project.c_str(), third.c_str());
  return text;
}

class SoftSearchScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    scenario.set_env("PM_STATION_ID", "ST01");
    // Row order differs from index order (A1, A2, A3, B1).
    ASSERT_TRUE(write_drawing_database(scenario.directory() / "OFFICE",
                                       {{"A3", "P1", "PUMP HOUSE", "Pump house elevation"},
                                        {"A1", "P1", "VALVE HOUSING", "North elevaton of the valve"},
                                        {"A2", "P1", "MAIN PUMP HOUSING", "Pump details"},
                                        {"B1", "P1", "GEARBOX", "Conveyer belt drive"}},
                                       {{"P1", "C", {"P1"}}}));
    scenario.write_file("ST01.CFG", "RECW: 10 40\r\nDRWP: C:\\OFFICE\r\nHC: 15\r\nDC: 10\r\n");
  }

  ScenarioResult run(const std::string& steps) {
    return scenario.run(std::string(kRecordWindow) + steps + kLeave);
  }

  static std::vector<std::vector<std::string>> results_lists(const ScenarioResult& result) {
    std::vector<std::vector<std::string>> lists;
    for (const auto& event : result.events("list")) {
      if (event.size() >= 4 && event[1] == kResultsTitle) {
        lists.emplace_back(event.begin() + 4, event.end());
      }
    }
    return lists;
  }

  Scenario scenario;
};

TEST_F(SoftSearchScenario, RanksByScoreAndKeepsIndexOrderAmongEqualScores) {
  const ScenarioResult result = run(soft_search(2, "pump housing") + "key Enter\n" + kSummary);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 1u) << result.output();
  // MAIN PUMP HOUSING 15; VALVE HOUSING and PUMP HOUSE 9 each, in index order.
  EXPECT_EQ(lists[0], (std::vector<std::string>{entry("A2", "P1", "MAIN PUMP HOUSING"),
                                               entry("A1", "P1", "VALVE HOUSING"),
                                               entry("A3", "P1", "PUMP HOUSE")}));
  const auto field_lists = result.events("list");
  ASSERT_FALSE(field_lists.empty());
  EXPECT_EQ(field_lists[0][1], "Select field for soft search...");
  EXPECT_EQ(field_lists[0][2], "2");
  EXPECT_TRUE(result.has_transcript_line(
      "message\tResults of last search\tSoft Search on Lookup Name     2\\n3 matched."))
      << result.output();
}

TEST_F(SoftSearchScenario, DescriptionColumnFollowsTheSearchField) {
  const ScenarioResult result = run(soft_search(4, "ELEVATION") + "key Down\nkey Enter\n" + kInfo);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 1u) << result.output();
  // ELEVATION measures 9 in A3 (score 11) and 7 in "elevaton" (score 7).
  EXPECT_EQ(lists[0], (std::vector<std::string>{entry("A3", "P1", "Pump house elevation"),
                                               entry("A1", "P1", "North elevaton of the valve")}));
  EXPECT_TRUE(result.has_transcript_line(
      "message\tInformation:\tFile : C:\\\\OFFICE\\n Contains 4 records.\\nNext/Prev Key P1      A1       2"))
      << result.output();
}

TEST_F(SoftSearchScenario, NoMatchesRestoresTheStartRecord) {
  const ScenarioResult result = run("key N\n" + soft_search(0, "ZZZZZZZZ") + "key Enter\n" + kInfo + kList +
                                    "key Enter\n" + kSummary);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNo soft search matches found.")) << result.output();
  EXPECT_TRUE(result.has_transcript_line(
      "message\tInformation:\tFile : C:\\\\OFFICE\\n Contains 4 records.\\nNext/Prev Key P1      A2       3"))
      << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNo records found on last search."));
  EXPECT_TRUE(result.has_transcript_line("message\tResults of last search\tSoft Search on -1\\n0 matched."));
}

TEST_F(SoftSearchScenario, CancelledSoftSearchKeepsTheEarlierResultsUnderTheSoftKind) {
  const ScenarioResult result =
      run("key Alt+S\nkey H\nkey Enter\ntype A\nkey Enter\nwait 60000\nkey Enter\n"
          "key Alt+S\nkey S\nkey Escape\n" + std::string(kList) + "key Enter\n" + kSummary);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 2u) << result.output();
  EXPECT_EQ(lists[1], lists[0]);
  EXPECT_EQ(lists[1].size(), 3u);
  EXPECT_TRUE(result.has_transcript_line("message\tResults of last search\tSoft Search on -1\\n3 matched."))
      << result.output();
}

TEST_F(SoftSearchScenario, TotalTimeIsNotSearched) {
  const ScenarioResult result = run("key Alt+S\nkey S\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNot implemented yet!"));
  EXPECT_TRUE(result.events("prompt").empty());
  EXPECT_TRUE(result.events("progress").empty());
}

}  // namespace
}  // namespace tessary::scenario
