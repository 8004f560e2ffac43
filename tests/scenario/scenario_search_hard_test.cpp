// The hard search, the results list and the search summary end to end: the
// Record window's Search menu on small drawing databases written by our
// table library.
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

// Drawings AB000001 ... of project P1: `count` of them match "AB".
std::vector<FixtureDrawing> numbered(int count, const char* prefix = "AB") {
  std::vector<FixtureDrawing> drawings;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%06d", prefix, i);
    drawings.push_back({name, "P1", "Lookup " + std::to_string(i), "Description " + std::to_string(i)});
  }
  return drawings;
}

// Chooses row `field` of the field list and searches for `text`. The scan
// drops input typed ahead, so the script waits until it has ended.
std::string hard_search(int field, const std::string& text) {
  std::string script = "key Alt+S\nkey H\n";
  for (int i = 0; i < field; ++i) script += "key Down\n";
  script += "key Enter\n";
  if (!text.empty()) script += "type " + text + "\n";
  return script + "key Enter\nwait 60000\n";
}


// An entry text: name and project padded to 8, then the third column.
std::string entry(const std::string& name, const std::string& project, std::string third,
                  std::size_t width = 30) {
  third.resize(width, ' ');
  char text[64];
  std::snprintf(text, sizeof text, "%-8s | %-8s | %s", name.c_str(), project.c_str(), third.c_str());
  return text;
}

constexpr char kInfo[] = "key Alt+D\nkey I\nkey Enter\n";
constexpr char kList[] = "key Alt+S\nkey L\n";
constexpr char kSummary[] = "key Alt+S\nkey I\nkey Enter\n";

class HardSearchScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    scenario.set_env("PM_STATION_ID", "ST01");
  }

  void make_database(std::vector<FixtureDrawing> drawings) {
    ASSERT_TRUE(write_drawing_database(scenario.directory() / "OFFICE", drawings,
                                       {{"P1", "C", {"P1"}}, {"P2", "C", {"P2"}}, {"bridge", "C", {"BR"}}}));
    scenario.write_file("ST01.CFG", "RECW: 10 40\r\nDRWP: C:\\OFFICE\r\nHC: 15\r\nDC: 10\r\n");
  }

  ScenarioResult run(const std::string& steps) {
    return scenario.run(std::string(kRecordWindow) + steps + kLeave);
  }

  // The results lists shown, each as its entries (after title, row, result).
  static std::vector<std::vector<std::string>> results_lists(const ScenarioResult& result) {
    std::vector<std::vector<std::string>> lists;
    for (const auto& event : result.events("list")) {
      if (event.size() >= 4 && event[1] == kResultsTitle) lists.push_back(event);
    }
    return lists;
  }

  // The record number that the Information box of Database > Info shows last.
  static std::string current_record(const ScenarioResult& result) {
    const auto messages = result.events("message");
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
      if ((*it)[1] != "Information:") continue;
      const std::string& text = (*it)[2];
      return text.substr(text.find_last_of(' ') + 1);
    }
    return "";
  }

  static std::vector<std::string> entries(const std::vector<std::string>& list) {
    return std::vector<std::string>(list.begin() + 4, list.end());
  }

  Scenario scenario;
};

TEST_F(HardSearchScenario, PrefixMatchesWithoutRegardToCase) {
  make_database({{"AB123456", "P1", "First", ""},
                 {"ab", "P1", "Lower case", ""},
                 {"XAB12345", "P1", "Inside", ""},
                 {"ABC", "P2", "Other project", ""}});
  // "ab", then the same text with a trailing blank, then nine characters.
  const ScenarioResult result =
      run(hard_search(0, "ab") + "key Escape\n" + hard_search(0, " ") + "key Escape\n" +
          hard_search(0, "1234567") + "key Enter\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 2u) << result.output();
  EXPECT_EQ(entries(lists[0]), (std::vector<std::string>{entry("AB123456", "P1", "First"),
                                                        entry("ab", "P1", "Lower case"),
                                                        entry("ABC", "P2", "Other project")}));
  EXPECT_EQ(entries(lists[1]), (std::vector<std::string>{entry("ab", "P1", "Lower case")}));
  const auto prompts = result.events("prompt");
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[1][2], "ab ");
  EXPECT_GT(prompts[2][2].size(), 8u);  // longer than any drawing name
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNo records matched.")) << result.output();
}

TEST_F(HardSearchScenario, FieldsAndLabelsOfTheFieldList) {
  make_database({{"A1", "bridge", "Lookup", "Deck plan"}, {"A2", "P1", "Other", "Deck section"}});
  // The prompt offers the last text again: three backspaces clear it.
  const ScenarioResult result =
      run(hard_search(1, "BRI") + "key Enter\n" +
          hard_search(4, "\nkey Backspace\nkey Backspace\nkey Backspace\ntype DECK") + "key Enter\n" +
          "key Alt+S\nkey H\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Enter\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 2u) << result.output();
  EXPECT_EQ(entries(lists[0]), (std::vector<std::string>{entry("A1", "bridge", "Lookup")}));
  EXPECT_EQ(entries(lists[1]),
            (std::vector<std::string>{entry("A2", "P1", "Deck section"), entry("A1", "bridge", "Deck plan")}));
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNot implemented yet!")) << result.output();
  EXPECT_TRUE(result.has_transcript_line("prompt\tEnter Description      to search for :\tDECK\tenter"));
}

TEST_F(HardSearchScenario, KeepsTheFirstHundredAndCountsEveryMatch) {
  make_database(numbered(250));
  const ScenarioResult result = run(hard_search(0, "AB") + "key Escape\n" + kSummary);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 1u) << result.output();
  const auto shown = entries(lists[0]);
  ASSERT_EQ(shown.size(), 100u);
  EXPECT_EQ(shown.front(), entry("AB000001", "P1", "Lookup 1"));
  EXPECT_EQ(shown.back(), entry("AB000100", "P1", "Lookup 100"));
  EXPECT_TRUE(result.has_transcript_line(
      "message\tResults of last search\tHard Search on DWG File 0\\n250 matched."))
      << result.output();
}

TEST_F(HardSearchScenario, BottomShowsTheLastMatchAndTopTheFirst) {
  make_database(numbered(250));
  const ScenarioResult result = run(hard_search(0, "AB") + "key B\nkey T\nkey Escape\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 3u) << result.output();
  EXPECT_EQ(lists[1][2], "99");
  EXPECT_EQ(entries(lists[1]).front(), entry("AB000151", "P1", "Lookup 151"));
  EXPECT_EQ(entries(lists[1]).back(), entry("AB000250", "P1", "Lookup 250"));
  EXPECT_EQ(entries(lists[2]), entries(lists[0]));
  EXPECT_EQ(lists[2][2], "0");
  // Each page step visits 100 records: the notice shows after the 99th.
  EXPECT_EQ(result.events("notice").size(), 4u) << result.output();
  EXPECT_TRUE(result.has_transcript_line("notice\topen\tWorking"));
}

TEST_F(HardSearchScenario, AbortWithYesListsTheMatchesSoFar) {
  make_database(numbered(250));
  const ScenarioResult result = run(hard_search(0, "AB") + "key Escape\n" + kSummary);
  ASSERT_EQ(result.exit_code, 0);
  // The same search, with a key pressed while it runs: each step looks for
  // input once, and each look takes a millisecond of a script wait.
  Scenario& again = scenario;
  const std::string script = "key Alt+S\nkey H\nkey Enter\ntype AB\nkey Enter\nwait 3\nkey X\nwait 1\nkey Y\n"
                             "wait 60000\nkey Escape\n" + std::string(kSummary);
  const ScenarioResult aborted = again.run(std::string(kRecordWindow) + script + kLeave);
  ASSERT_EQ(aborted.exit_code, 0) << aborted.output();
  EXPECT_TRUE(aborted.has_transcript_line("alert\tDo you want to abort the search ?\t\tyes"))
      << aborted.output();
  const auto lists = results_lists(aborted);
  ASSERT_EQ(lists.size(), 1u) << aborted.output();
  EXPECT_LT(entries(lists[0]).size(), 100u);
  EXPECT_GT(entries(lists[0]).size(), 0u);
  EXPECT_TRUE(aborted.has_transcript_line("message\tResults of last search\tHard Search on DWG File 0\\n" +
                                          std::to_string(entries(lists[0]).size()) + " matched."));
}

TEST_F(HardSearchScenario, AbortAnsweredNoOrEscapeGoesOn) {
  make_database(numbered(250));
  for (const char* answer : {"N", "Escape"}) {
    const std::string script = std::string("key Alt+S\nkey H\nkey Enter\ntype AB\nkey Enter\nwait 3\nkey X\nwait 1\nkey ") +
                               answer + "\nwait 60000\nkey Escape\n" + kSummary;
    const ScenarioResult result = scenario.run(std::string(kRecordWindow) + script + kLeave);
    ASSERT_EQ(result.exit_code, 0) << result.output();
    EXPECT_EQ(result.events("alert").size(), 1u) << answer;
    EXPECT_TRUE(result.has_transcript_line(
        "message\tResults of last search\tHard Search on DWG File 0\\n250 matched."))
        << answer;
  }
}

TEST_F(HardSearchScenario, FewerThanTwentyRecordsAdvanceAfterEveryRecord) {
  make_database(numbered(3));
  const ScenarioResult result = run(hard_search(0, "AB") + "key Escape\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  std::vector<std::string> progress;
  for (const auto& event : result.events("progress")) progress.push_back(event[2]);
  EXPECT_EQ(progress, (std::vector<std::string>{"open", "5", "10", "15", "close"}));
}

TEST_F(HardSearchScenario, NothingFoundRestoresTheStartRecord) {
  make_database(numbered(5));
  const ScenarioResult result = run("key N\nkey N\n" + hard_search(0, "ZZ") + "key Enter\n" + kInfo +
                                    kList + "key Enter\n" + kSummary);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNo records matched.")) << result.output();
  EXPECT_EQ(current_record(result), "3");
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNo records found on last search."));
  EXPECT_TRUE(result.has_transcript_line("message\tResults of last search\tHard Search on  -1\\n0 matched."))
      << result.output();
}

TEST_F(HardSearchScenario, CancelReturnsTheStartRecordAndOkayTheHighlightedOne) {
  make_database(numbered(5));
  const ScenarioResult cancelled = run("key N\nkey N\n" + hard_search(0, "AB") + "key Escape\n" + kInfo);
  ASSERT_EQ(cancelled.exit_code, 0) << cancelled.output();
  EXPECT_EQ(current_record(cancelled), "3");
  const ScenarioResult chosen =
      run("key N\nkey N\n" + hard_search(0, "AB") + "key Down\nkey Enter\n" + kInfo);
  ASSERT_EQ(chosen.exit_code, 0) << chosen.output();
  EXPECT_EQ(current_record(chosen), "2");
}

TEST_F(HardSearchScenario, ListRemembersTheRowOfTheLastOkay) {
  make_database(numbered(5));
  const ScenarioResult result = run(hard_search(0, "AB") + "key Down\nkey Down\nkey Enter\n" + kList +
                                    "key Escape\n" + kInfo);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 2u) << result.output();
  EXPECT_EQ(lists[0][2], "2");
  EXPECT_EQ(lists[1][2], "2");
  EXPECT_EQ(current_record(result), "3");
}

TEST_F(HardSearchScenario, ListAndSummaryBeforeAnySearch) {
  make_database(numbered(2));
  const ScenarioResult result = run(std::string(kList) + "key Enter\n" + kSummary);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNo search has been performed yet."));
  EXPECT_TRUE(result.has_transcript_line("message\tResults of last search\tNo search has been performed!"));
}

TEST_F(HardSearchScenario, CancellingTheFieldListLeavesNoResult) {
  make_database(numbered(5));
  const ScenarioResult result =
      run(hard_search(0, "AB") + "key Enter\nkey Alt+S\nkey H\nkey Escape\n" + kList + "key Enter\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_EQ(results_lists(result).size(), 1u);
  EXPECT_TRUE(result.has_transcript_line("message\tMessage:\tNo records found on last search."))
      << result.output();
}

TEST_F(HardSearchScenario, PagingButtonsFromAHundredMatches) {
  for (int count : {99, 100}) {
    make_database(numbered(count));
    const ScenarioResult result = run(hard_search(0, "AB") + "text list.txt\nkey Escape\n");
    ASSERT_EQ(result.exit_code, 0) << result.output();
    const auto texts = scenario.screen_texts("list.txt");
    EXPECT_EQ(Scenario::contains_text(texts, "Bottom"), count == 100) << count;
    EXPECT_EQ(Scenario::contains_text(texts, "Cancel"), true) << count;
  }
}

TEST_F(HardSearchScenario, UpAndDownAtTheEndsChangeNothing) {
  make_database(numbered(100));
  const ScenarioResult result = run(hard_search(0, "AB") + "key Down\nkey U\nkey D\nkey Escape\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 3u) << result.output();
  EXPECT_EQ(entries(lists[1]), entries(lists[0]));
  EXPECT_EQ(entries(lists[2]), entries(lists[0]));
  EXPECT_EQ(lists[1][2], "1");  // the rows stay where they were
  EXPECT_EQ(lists[2][2], "1");
  EXPECT_TRUE(result.events("notice").empty());
}

TEST_F(HardSearchScenario, DownPagesFiftyMatchesOnSkippingTheOthers) {
  // Index order: P1 AB000001-080, P1 AC000001-050 (no match), P2 AB000081-130.
  std::vector<FixtureDrawing> drawings = numbered(130);
  for (int i = 80; i < 130; ++i) drawings[static_cast<std::size_t>(i)].project = "P2";
  for (FixtureDrawing& other : numbered(50, "AC")) drawings.push_back(other);
  make_database(drawings);
  const ScenarioResult result = run(hard_search(0, "AB") + "key D\nkey D\nkey U\nkey Escape\n");
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto lists = results_lists(result);
  ASSERT_EQ(lists.size(), 4u) << result.output();
  const auto paged = entries(lists[1]);
  ASSERT_EQ(paged.size(), 100u);
  EXPECT_EQ(lists[1][2], "50");
  EXPECT_EQ(paged[0], entry("AB000031", "P1", "Lookup 31"));
  EXPECT_EQ(paged[69], entry("AB000100", "P2", "Lookup 100"));
  EXPECT_EQ(paged[70], entry("AB000101", "P2", "Lookup 101"));
  EXPECT_EQ(paged[99], entry("AB000130", "P2", "Lookup 130"));
  EXPECT_EQ(entries(lists[2]), paged);  // entry 99 is the last match now
  EXPECT_EQ(lists[3][2], "0");
  EXPECT_EQ(entries(lists[3])[0], entry("AB000001", "P1", "Lookup 1"));
  EXPECT_EQ(entries(lists[3])[99], entry("AB000100", "P2", "Lookup 100"));
}

}  // namespace
}  // namespace tessary::scenario
