// da-ruve search: the program's searches from the command line, on small
// drawing databases written by our table library.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scenario/drawing_database_fixture.h"
#include "scenario/scenario_harness.h"

namespace tessary::scenario {
namespace {

class SearchCommandScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(da_ruve())) GTEST_SKIP() << "da-ruve is not built: " << da_ruve();
    // Records are numbered from 1 in the order given: A3, A1, ab and B1 are 1 to 4, and the AC
    // drawings added below are 5 to 124. Names are deliberately out of order, so record order and
    // name order give different results.
    std::vector<FixtureDrawing> drawings = {{"A3", "P1", "PUMP HOUSE", "Pump house elevation"},
                                            {"A1", "P1", "VALVE HOUSING", "North elevaton of the valve"},
                                            {"ab", "P1", "MAIN PUMP HOUSING", "Pump details"},
                                            {"B1", "P2", "GEARBOX", "Conveyer belt drive"}};
    // These 120 push a search for A past the 100 results printed without --all.
    for (int i = 1; i <= 120; ++i) drawings.push_back({"AC" + std::to_string(1000 + i), "P3", "Lookup", "Many"});
    // A fatal failure in SetUp keeps the test body from running without its database.
    ASSERT_TRUE(write_drawing_database(scenario.directory() / "OFFICE", drawings, {{"P1", "C", {"P1"}}}));
  }

  static std::filesystem::path da_ruve() { return Scenario::program().parent_path() / "da-ruve"; }

  struct Run {
    int status = -1;
    std::string out;
    std::string err;
  };
  // The command runs inside the scenario's directory, so OFFICE needs no path. The arguments reach
  // the shell as they stand, so a test has to quote words with blanks itself. Each call overwrites
  // out.txt and err.txt, but the returned Run holds their text.
  Run search(const std::string& arguments) {
    const std::string command = "cd '" + scenario.directory().string() + "' && '" + da_ruve().string() +
                                "' search " + arguments + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code, so the code has to be extracted; -1
    // stands for a command that did not exit normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, scenario.read_file("out.txt").value_or(""),
            scenario.read_file("err.txt").value_or("")};
  }

  // A closing line break adds no empty entry: two lines that both end in one give two entries, and
  // an empty text gives none.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      // On a last line without a line break, end is npos; substr then cuts the oversized length at
      // the end of the text.
      result.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
  }

  Scenario scenario;
};

// A matches in either case, so A3, A1, ab and the 120 AC drawings make 123. Results come in name
// order, hence record 2 before record 1. The summary on the error stream counts the matches that
// were not printed too.
TEST_F(SearchCommandScenario, HardSearchPrintsRecordNumberAndEntryText) {
  const Run run = search("OFFICE --hard A --field 0");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto printed = lines(run.out);
  ASSERT_EQ(printed.size(), 100u);
  EXPECT_EQ(printed[0], "2\tA1       | P1       | VALVE HOUSING                 ");
  EXPECT_EQ(printed[1], "1\tA3       | P1       | PUMP HOUSE                    ");
  EXPECT_EQ(printed[2], "3\tab       | P1       | MAIN PUMP HOUSING             ");
  EXPECT_EQ(printed[3], "5\tAC1001   | P3       | Lookup                        ");
  EXPECT_EQ(run.err, "Hard Search on DWG File 0\n123 matched.\n");
  const Run all = search("OFFICE --hard A --field 0 --all");
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(lines(all.out).size(), 123u);
  EXPECT_EQ(lines(all.out).back(), "124\tAC1120   | P3       | Lookup                        ");
}

TEST_F(SearchCommandScenario, SoftSearchPrintsTheScoreToo) {
  const Run run = search("OFFICE --soft 'pump housing' --field 2");
  ASSERT_EQ(run.status, 0) << run.err;
  // Record number, score, entry, with the best score first. The two scores of 9 stand in name
  // order, A1 before A3.
  EXPECT_EQ(lines(run.out), (std::vector<std::string>{"3\t15\tab       | P1       | MAIN PUMP HOUSING             ",
                                                     "2\t9\tA1       | P1       | VALVE HOUSING                 ",
                                                     "1\t9\tA3       | P1       | PUMP HOUSE                    "}));
  EXPECT_EQ(run.err, "Soft Search on Lookup Name     2\n3 matched.\n");
}

// Finding nothing is not an error: the exit status stays 0, and the summary shows -1 in place of a
// field number.
TEST_F(SearchCommandScenario, NothingFound) {
  const Run hard = search("OFFICE --hard ZZ --field 0");
  EXPECT_EQ(hard.status, 0);
  EXPECT_EQ(hard.out, "");
  EXPECT_EQ(hard.err, "No records matched.\nHard Search on  -1\n0 matched.\n");
  const Run soft = search("OFFICE --soft QQQQQQQQ --field 4");
  EXPECT_EQ(soft.out, "");
  EXPECT_EQ(soft.err, "No soft search matches found.\nSoft Search on -1\n0 matched.\n");
}

TEST_F(SearchCommandScenario, TheSummaryFollowsTheResultsInOneStream) {
  // Both streams into one file, as a terminal or `2>&1` shows them.
  const std::string command = "cd '" + scenario.directory().string() + "' && '" + da_ruve().string() +
                              "' search OFFICE --soft 'pump housing' --field 2 > both.txt 2>&1";
  // The command is built here because search() splits the streams. If results were still buffered
  // when the summary is written, they would land after it in the file.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::string> both = lines(scenario.read_file("both.txt").value_or(""));
  // Keeps the unsigned both.size() - 2 below from wrapping around.
  ASSERT_GE(both.size(), 2u);
  EXPECT_EQ(both[both.size() - 2], "Soft Search on Lookup Name     2");
  // The last two lines are the summary and the rest are results: 3 matches make 5 lines.
  EXPECT_EQ(both.back(), std::to_string(both.size() - 2) + " matched.");
}

// Wrong usage, such as no field, two kinds of search or --all with a soft search, shares exit
// status 2 with a database that does not exist. The reason goes to the error stream, so standard
// output stays empty for a caller that reads results from it.
TEST_F(SearchCommandScenario, BadCommandLines) {
  for (const char* arguments : {"OFFICE --hard A", "OFFICE --field 0", "OFFICE --hard A --soft B --field 0",
                                "OFFICE --hard A --field 12", "OFFICE --hard A --field x", "--hard A --field 0",
                                "OFFICE --soft A --field 0 --all", "OFFICE --hard '' --field 0",
                                "OFFICE --hard A --field 3", "MISSING --hard A --field 0"}) {
    const Run run = search(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err, "") << arguments;
  }
}

}  // namespace
}  // namespace tessary::scenario
