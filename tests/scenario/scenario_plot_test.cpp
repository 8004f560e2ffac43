// Plotting end to end: " Plot..." and the pop-up "Plot" of a drawing window
// ask for the plot file, the setup dialogs edit the plot settings, page
// setup files are saved and loaded at the next start, and the plot file is
// written in the plot directory with no pen file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "scenario/scenario_drawing_fixture.h"

namespace tessary::scenario {
namespace {

using drawings::kAcadView;
using drawings::kQuit;
using drawings::kRecordWindow;

constexpr char kPlotMenu[] = "key Alt+C\nkey P\n";
const std::string kPlotStart = std::string("\x1b.(;\x1b.I81;;17:\x1b.N;19:");

class PlotScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Scenario::program_exists()) GTEST_SKIP() << "tessary is not built: " << Scenario::program();
    if (!std::filesystem::exists(store::da_ruve())) GTEST_SKIP() << "da-ruve is not built";
    scenario.set_env("PM_STATION_ID", "ST01");
  }

  void make_office(const std::string& extra_configuration = "") {
    drawings::make_drawing_office(scenario, {"A-1"}, {"A-1"}, "PLFP: C:\\PLOTS\\\r\n" + extra_configuration);
    std::filesystem::create_directories(scenario.directory() / "PLOTS");
  }

  // The field texts of every form of this title, in order.
  static std::vector<std::vector<std::string>> forms(const ScenarioResult& result, const std::string& title) {
    std::vector<std::vector<std::string>> found;
    for (const auto& fields : result.events("form")) {
      if (fields.size() > 2 && fields[1] == title) found.emplace_back(fields.begin() + 3, fields.end());
    }
    return found;
  }

  bool pen_files_left() const {
    for (const auto& entry : std::filesystem::directory_iterator(scenario.directory())) {
      if (entry.path().extension() == ".pl$") return true;
    }
    return false;
  }

  Scenario scenario;
};

// Plot Setup's fields in order.
enum SetupField { kOrientation = 2, kUnits = 3, kPaper = 4, kWidth = 5, kPageSetupName = 15 };

TEST_F(PlotScenario, FirstPlotWithoutDefaultFileShowsNoneAndPlotsTheDefaults) {
  make_office("PLCF: C:\\NONE.PSC\r\n");
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView + kPlotMenu +
                                             "key Alt+S\nkey Escape\nkey Alt+O\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto setup = forms(result, "Plot Setup");
  ASSERT_EQ(setup.size(), 1u) << result.output();
  EXPECT_EQ(setup[0], (std::vector<std::string>{" Load ", " Save ", "Landscape", "  Inches    ", "   A    ",
                                                 "  8.50", " 10.00", "  Fit  ", "1.00", "1.00", "  0.00",
                                                 "  0.00", "Pens...", "OK", "Cancel", " <none>"}));
  const auto plot = forms(result, "Plot to File");
  ASSERT_EQ(plot.size(), 2u);
  EXPECT_EQ(plot[1][0], "C:\\\\PLOTS\\\\A-1.PLT");
  EXPECT_TRUE(result.has_transcript_line("notice\topen\tPlotting to\\nC:\\\\PLOTS\\\\A-1.PLT\\nPlease Wait"));
  const std::string bytes = scenario.read_file("PLOTS/A-1.PLT").value_or("");
  EXPECT_EQ(bytes.rfind(kPlotStart + "IN;SC;PU;LT;RO0;PU;SP1;VS20;PU;PA", 0), 0u) << bytes.substr(0, 80);
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "PU;SP;");
  EXPECT_EQ(bytes.find("SP2;"), std::string::npos);
  EXPECT_FALSE(pen_files_left());
  EXPECT_TRUE(result.events("message").empty()) << result.output();
}

TEST_F(PlotScenario, WidthThatIsNoNumberBecomesZeroAfterOk) {
  make_office();
  const ScenarioResult result =
      scenario.run(std::string(kRecordWindow) + kAcadView + kPlotMenu +
                   "key Alt+S\nkey Tab\nkey Tab\nkey Tab\nkey Ctrl+Y\ntype abc\nkey Alt+O\n"
                   "key Alt+S\nkey Escape\nkey Escape\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto setup = forms(result, "Plot Setup");
  ASSERT_EQ(setup.size(), 2u) << result.output();
  EXPECT_EQ(setup[0][kWidth], "abc");
  EXPECT_EQ(setup[1][kWidth], "  0.00");
  EXPECT_FALSE(scenario.exists("PLOTS/A-1.PLT"));
}

TEST_F(PlotScenario, CancelInPlotToFileKeepsTheEditedSetupForThePopUpPlot) {
  make_office();
  const ScenarioResult result =
      scenario.run(std::string(kRecordWindow) + kAcadView + kPlotMenu +
                   "key Alt+S\nkey Space\nkey Alt+O\nkey Escape\n"
                   // The pop-up menu's "Plot": the setup shows portrait still.
                   "rclick 450 340\nkey O\nkey Alt+S\nkey Escape\nkey Alt+O\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  const auto setup = forms(result, "Plot Setup");
  ASSERT_EQ(setup.size(), 2u) << result.output();
  EXPECT_EQ(setup[1][kOrientation], "Portrait ");
  const std::string bytes = scenario.read_file("PLOTS/A-1.PLT").value_or("");
  EXPECT_EQ(bytes.rfind(kPlotStart + "IN;SC;PU;LT;RO90;", 0), 0u) << bytes.substr(0, 80);
  EXPECT_FALSE(pen_files_left());
}

TEST_F(PlotScenario, SavedPageSetupIsLoadedAtTheNextStart) {
  make_office();
  // Pen of the "White  " row (the square's colour 7) to 2, paper to B, then " Save " as MYSETUP
  // and Save Config, which keeps it under PLCF.
  const ScenarioResult saved =
      scenario.run(std::string(kRecordWindow) + kAcadView + kPlotMenu +
                   "key Alt+S\nkey Alt+P\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Ctrl+Y\ntype 2\nkey Alt+O\nkey Tab\nkey Tab\nkey Space\n"
                   "key Alt+S\ntype MYSETUP\nkey Enter\nkey Alt+O\nkey Escape\n"
                   "key Escape\nkey Escape\nkey Alt+F\nkey S\nkey Enter\nkey Y\nkey Alt+E\nkey Q\n");
  ASSERT_EQ(saved.exit_code, 0) << saved.output();
  const std::string bytes = scenario.read_file("MYSETUP.PSC").value_or("");
  ASSERT_EQ(bytes.size(), 154u) << saved.output();
  EXPECT_EQ(bytes.substr(2, 2), std::string("\x02\x00", 2));   // paper B
  EXPECT_EQ(bytes.substr(90 + 4 * 6, 4), std::string("\x02\x00\x14\x00", 4));  // white on pen 2 at speed 20
  EXPECT_NE(scenario.read_file("ST01.CFG").value_or("").find("PLCF: MYSETUP.PSC\r\n"), std::string::npos);

  const ScenarioResult loaded = scenario.run(std::string(kRecordWindow) + kAcadView + kPlotMenu +
                                             "key Alt+S\nkey Alt+P\nkey Escape\nkey Escape\nkey Alt+O\n" + kQuit);
  ASSERT_EQ(loaded.exit_code, 0) << loaded.output();
  const auto setup = forms(loaded, "Plot Setup");
  ASSERT_FALSE(setup.empty()) << loaded.output();
  EXPECT_EQ(setup[0][kPaper], "   B    ");
  EXPECT_EQ(setup[0][kPageSetupName], "MYSETUP.PSC");
  const auto pens = forms(loaded, "Pen Setup");
  ASSERT_EQ(pens.size(), 1u);
  EXPECT_EQ(pens[0][6], "  2");
  const std::string plot = scenario.read_file("PLOTS/A-1.PLT").value_or("");
  EXPECT_NE(plot.find("PU;SP2;VS20;"), std::string::npos);
}

TEST_F(PlotScenario, PlotFileThatCannotBeMadeIsReported) {
  make_office();
  const ScenarioResult result = scenario.run(std::string(kRecordWindow) + kAcadView + kPlotMenu +
                                             "key Ctrl+Y\ntype C:\\NODIR\\X.PLT\nkey Alt+O\nkey Enter\n" + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_TRUE(result.has_transcript_line("message\tWarning:\tCould not open plot file.\\n Check name and path."))
      << result.output();
  EXPECT_FALSE(pen_files_left());
}

// What a hostile or unlucky office holds: the default page setup a named
// pipe (refused at once, as a file that cannot be read, never waited on),
// or a page setup with numbers that are not finite (the defaults, with a
// warning); and the drawing table typed as the plot file (refused, the
// table left as it was).
TEST_F(PlotScenario, PipesNonNumbersAndTheDatabaseNeverHangOrDestroy) {
  make_office("PLCF: C:\\PIPE.PSC\r\n");
  ASSERT_EQ(::mkfifo((scenario.directory() / "PIPE.PSC").c_str(), 0600), 0);
  const std::string table = scenario.read_file("OFFICE.DDB").value_or("");
  ASSERT_FALSE(table.empty());
  const ScenarioResult piped = scenario.run(std::string(kRecordWindow) + kAcadView + kPlotMenu + "key Alt+O\n" +
                                            kPlotMenu + "key Ctrl+Y\ntype C:\\OFFICE.DDB\nkey Alt+O\nkey Enter\n" +
                                            kQuit);
  ASSERT_FALSE(piped.timed_out) << piped.output();
  ASSERT_EQ(piped.exit_code, 0) << piped.output();
  EXPECT_TRUE(scenario.read_file("PLOTS/A-1.PLT").value_or("").rfind(kPlotStart, 0) == 0) << piped.output();
  EXPECT_TRUE(piped.has_transcript_line(
      "message\tWarning:\tC:\\\\OFFICE.DDB\\nis a file of the drawing database.\\nNothing was plotted."))
      << piped.output();
  EXPECT_EQ(scenario.read_file("OFFICE.DDB").value_or(""), table);

  std::string bad(154, '\0');
  bad[0] = 1;
  bad[2] = 1;
  bad[30] = 2;  // ratio
  const double nan = std::nan("");
  std::memcpy(&bad[32], &nan, 8);  // plotted units
  const double one = 1.0;
  std::memcpy(&bad[40], &one, 8);
  bad[80] = 1;
  for (int k = 0; k < 16; ++k) {
    bad[static_cast<std::size_t>(90 + 4 * k)] = 1;
    bad[static_cast<std::size_t>(92 + 4 * k)] = 20;
  }
  scenario.write_file("NAN.PSC", bad);
  scenario.write_file("ST01.CFG", scenario.read_file("ST01.CFG").value_or("") + "PLCF: C:\\NAN.PSC\r\n");
  const ScenarioResult defaulted = scenario.run(std::string(kRecordWindow) + kAcadView + kPlotMenu + "key Enter\n" +
                                                "key Alt+O\n" + kQuit);
  ASSERT_EQ(defaulted.exit_code, 0) << defaulted.output();
  EXPECT_TRUE(defaulted.has_transcript_line(
      "message\tWarning:\tC:\\\\NAN.PSC: not a number:\\nplotted units.\\nThe defaults are taken."))
      << defaulted.output();
  const std::string plot = scenario.read_file("PLOTS/A-1.PLT").value_or("");
  EXPECT_NE(plot.find("PD"), std::string::npos);
  EXPECT_EQ(plot.find("PA0,0;PD0,0;"), std::string::npos);
  EXPECT_FALSE(pen_files_left());
}

}  // namespace
}  // namespace tessary::scenario
