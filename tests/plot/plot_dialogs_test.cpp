// Plot to File, Plot Setup, Pen Setup, and page setup files saved and
// loaded, played through a headless toolkit over a real drawing view.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/plot_command.h"
#include "plot/plot_fixture.h"
#include "plot/plot_settings_file.h"
#include "shell/headless_fixture.h"
#include "view/display_module/dwg/drawing_builder.h"

namespace tessary::plot {
namespace {

using shell::testing::drive_c_paths;
using shell::testing::headless_toolkit;

// The "form" lines of the transcript, split at their tabs: title, result,
// then the field texts.
std::vector<std::vector<std::string>> forms(tk::Toolkit& toolkit, const std::string& title) {
  std::vector<std::vector<std::string>> found;
  for (const std::string& line : toolkit.transcript().lines()) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() >= 2 && fields[0] == "form" && fields[1] == title) {
      found.emplace_back(fields.begin() + 2, fields.end());
    }
  }
  return found;
}

std::vector<std::string> lines_of(tk::Toolkit& toolkit, const std::string& kind) {
  std::vector<std::string> found;
  for (const std::string& line : toolkit.transcript().lines()) {
    if (line.rfind(kind + "\t", 0) == 0) found.push_back(line);
  }
  return found;
}

// Plot Setup's fields in order, as the transcript gives them.
enum SetupField {
  kLoad, kSave, kOrientation, kUnits, kPaper, kWidth, kHeight, kScaleType, kDrawingUnits, kPlottedUnits,
  kOriginX, kOriginY, kPens, kOk, kCancel, kPageSetupName,
};

// A drawing window's drawing: a square with a diagonal, seen in extents.
struct Window {
  dwg::Drawing drawing = [] {
    dwg::Drawing d = dwg::new_drawing();
    dwg::EntityListBuilder b(d.entities);
    b.style.colour = 1;
    b.polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, dwg::polyline_flag_closed);
    b.style.colour = 3;
    b.line({0, 0, 0}, {100, 100, 0});
    dwg::fit_header_to_entities(d);
    return d;
  }();
  drawing::FontLibrary fonts;
  drawing::DisplaySettings display;
  drawing::DrawingView view;
  explicit Window(drawing::RenderLimits limits = {}) : view(drawing, fonts, display, nullptr, 300, 300, limits) {
    view.extents();
  }
  PlotWindow target() { return PlotWindow{tk::kNoWindow, "A100    ", &view}; }
};

struct Plotting {
  explicit Plotting(drawing::RenderLimits limits = {}) : window(limits) {}
  testing::Scratch scratch;
  platform::DosPaths paths = drive_c_paths(scratch.path());
  shell::Station station{"ST01"};
  shell::Settings settings;
  PlotState state;
  Window window;
  std::unique_ptr<tk::Toolkit> toolkit;

  // Plays `script` through one plot of the window.
  void plot(const std::string& script) {
    toolkit = headless_toolkit(script);
    PlotCommand(*toolkit, paths, station, settings, state).plot(window.target());
  }
};

TEST(PlotDialogs, FirstPlotWithoutDefaultFileShowsNoneAndTheDefaults) {
  Plotting p;
  p.settings.plot_setup_file = "MISSING.PSC";
  p.plot("key Alt+S\nkey Alt+P\nkey Escape\nkey Escape\nkey Escape\n");
  const auto setup = forms(*p.toolkit, "Plot Setup");
  ASSERT_EQ(setup.size(), 2u);  // before and after "Pens..."
  EXPECT_EQ(setup[0][0], "12");  // ended by "Pens..."
  const std::vector<std::string> shown(setup[1].begin() + 1, setup[1].end());
  EXPECT_EQ(shown, (std::vector<std::string>{" Load ", " Save ", "Landscape", "  Inches    ", "   A    ", "  8.50",
                                              " 10.00", "  Fit  ", "1.00", "1.00", "  0.00", "  0.00", "Pens...",
                                              "OK", "Cancel", " <none>"}));
  const auto pens = forms(*p.toolkit, "Pen Setup");
  ASSERT_EQ(pens.size(), 1u);
  for (int field = 1; field <= 16; ++field) EXPECT_EQ(pens[0][field], "  1");
  for (int field = 17; field <= 32; ++field) EXPECT_EQ(pens[0][field], " 20");
  const auto plot = forms(*p.toolkit, "Plot to File");
  ASSERT_FALSE(plot.empty());
  EXPECT_EQ(plot.back()[0], "-1");
  EXPECT_EQ(plot.back()[1], "\\\\A100.PLT");  // the transcript writes a backslash doubled
  EXPECT_TRUE(p.scratch.names().empty());
}

TEST(PlotDialogs, TextThatIsNoNumberBecomesZeroAfterOk) {
  Plotting p;
  p.plot("key Alt+S\nkey Tab\nkey Tab\nkey Tab\nkey Ctrl+Y\ntype abc\nkey Alt+O\n"
         "key Alt+S\nkey Escape\nkey Escape\n");
  EXPECT_EQ(p.state.settings.custom_width, 0.0);
  EXPECT_EQ(p.state.settings.custom_height, 10.0);
  const auto setup = forms(*p.toolkit, "Plot Setup");
  ASSERT_EQ(setup.size(), 2u);
  EXPECT_EQ(setup[0][1 + kWidth], "abc");
  EXPECT_EQ(setup[1][1 + kWidth], "  0.00");
}

TEST(PlotDialogs, OkStoresChoicesAndClearsTheConfirmedMarkCancelKeepsTheRecord) {
  Plotting p;
  p.state.settings.confirmed_mark = 3.0;
  // Orientation to portrait, units to millimetres, paper two steps on to C,
  // scale to ratio; then "Cancel" in a second Plot Setup after more edits.
  p.plot("key Alt+S\nkey Space\nkey Tab\nkey Space\nkey Tab\nkey Space\nkey Space\n"
         "key Tab\nkey Tab\nkey Tab\nkey Space\nkey Tab\nkey Ctrl+Y\ntype 48\nkey Alt+O\n"
         "key Alt+S\nkey Space\nkey Alt+C\nkey Escape\n");
  const drawing::PlotSettings& s = p.state.settings;
  EXPECT_EQ(s.orientation, 1);
  EXPECT_EQ(s.units, 2);
  EXPECT_EQ(s.paper_size, 3);
  EXPECT_EQ(s.scale_type, 2);
  EXPECT_EQ(s.drawing_units, 48.0);
  EXPECT_EQ(s.confirmed_mark, 0.0);
}

TEST(PlotDialogs, PenSetupStoresWholePartsAndStaysWhenPlotSetupIsCancelled) {
  Plotting p;
  // Pen of the "Red    " row 2.7 -> 2; the first speed field -> 35.
  std::string script = "key Alt+S\nkey Alt+P\nkey Ctrl+Y\ntype 2.7\n";
  for (int field = 0; field < 16; ++field) script += "key Tab\n";
  script += "key Ctrl+Y\ntype 35x\nkey Alt+O\nkey Alt+C\nkey Escape\n";
  p.plot(script);
  EXPECT_EQ(p.state.settings.pens[0], (drawing::PenTableRow{2, 35}));
  EXPECT_EQ(p.state.settings.pens[1], (drawing::PenTableRow{1, 20}));
}

TEST(PlotDialogs, CancelInPlotToFileKeepsTheEditedSetupForTheNextPlot) {
  Plotting p;
  drawing::PlotSettings stored;
  stored.paper_size = 3;
  ASSERT_TRUE(write_page_setup_file(p.scratch / "DEFAULT.PSC", stored));
  p.settings.plot_setup_file = "DEFAULT.PSC";
  // The default file (paper C) is loaded; step the paper on to D, OK, then
  // cancel the plot.
  p.plot("key Alt+S\nkey Tab\nkey Tab\nkey Space\nkey Alt+O\nkey Alt+C\n");
  EXPECT_EQ(p.state.settings.paper_size, 4);
  p.plot("key Alt+S\nkey Escape\nkey Escape\n");
  const auto setup = forms(*p.toolkit, "Plot Setup");
  ASSERT_EQ(setup.size(), 1u);
  EXPECT_EQ(setup[0][1 + kPaper], "   D    ");
  EXPECT_EQ(setup[0][1 + kPageSetupName], "DEFAULT.PSC");
}

TEST(PlotDialogs, SavedPageSetupIsTheRecordAndBecomesTheDefault) {
  Plotting p;
  // Width 20 (taken into the record by the save), pen of row 0 to 5, then
  // " Save " as MYSETUP, then Cancel: the saved texts stay.
  p.plot("key Alt+S\nkey Tab\nkey Tab\nkey Tab\nkey Ctrl+Y\ntype 20\nkey Alt+P\nkey Ctrl+Y\ntype 5\nkey Alt+O\n"
         "key Alt+S\ntype MYSETUP\nkey Enter\nkey Alt+C\nkey Escape\n");
  const std::string bytes = p.scratch.read("MYSETUP.PSC");
  ASSERT_EQ(bytes.size(), kPlotSettingsBytes);
  EXPECT_EQ(p.state.settings.custom_width, 20.0);
  EXPECT_EQ(p.state.settings.pens[0].pen, 5);
  const PlotSettingsBytes expected = encode_plot_settings(p.state.settings);
  EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
  EXPECT_EQ(p.settings.plot_setup_file, "MYSETUP.PSC");
  EXPECT_EQ(p.state.page_setup_name, "MYSETUP.PSC");
  const auto prompts = lines_of(*p.toolkit, "prompt");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "prompt\tSave Name\tMYSETUP\tenter");
  const auto setup = forms(*p.toolkit, "Plot Setup");
  EXPECT_EQ(setup.back()[1 + kPageSetupName], "MYSETUP.PSC");

  // Loaded in a later run, it restores every field, the pen table included.
  Plotting later;
  std::filesystem::copy_file(p.scratch / "MYSETUP.PSC", later.scratch / "MYSETUP.PSC");
  later.scratch.write("OTHER.PSC", std::string(kPlotSettingsBytes, '\0'));
  later.plot("key Alt+S\nkey Alt+L\nkey Down\nkey Up\nkey Enter\nkey Alt+O\nkey Escape\n");
  EXPECT_EQ(later.state.settings, p.state.settings);
  EXPECT_EQ(later.state.page_setup_name, "MYSETUP.PSC");
  const auto lists = lines_of(*later.toolkit, "list");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0], "list\tPlot Setup Files\t0\t9\tMYSETUP.PSC\tOTHER.PSC");
  const auto refreshed = forms(*later.toolkit, "Plot Setup");
  ASSERT_EQ(refreshed.size(), 2u);
  EXPECT_EQ(refreshed[1][1 + kWidth], " 20.00");
  EXPECT_EQ(refreshed[1][1 + kPageSetupName], "MYSETUP.PSC");
}

TEST(PlotDialogs, PageSetupFailuresAreReported) {
  struct Case {
    std::string name;
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no page setup file", "key Alt+S\nkey Alt+L\nkey Enter\nkey Escape\nkey Escape\n",
       "message\tMessage:\tNo Page Setup files found."},
      {"a name that cannot be created", "key Alt+S\nkey Alt+S\ntype Q:X\nkey Enter\nkey Enter\nkey Escape\nkey Escape\n",
       "message\tError:\tCannot save Page Setup Configuration"},
      {"a name of blanks", "key Alt+S\nkey Alt+S\ntype   \nkey Enter\nkey Enter\nkey Escape\nkey Escape\n",
       "message\tError:\tCannot save Page Setup Configuration"},
  };
  for (const Case& c : cases) {
    Plotting p;
    p.plot(c.script);
    EXPECT_EQ(lines_of(*p.toolkit, "message"), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(p.state.page_setup_name, kNoPageSetup) << c.name;
    EXPECT_TRUE(p.settings.plot_setup_file.empty()) << c.name;
  }
}

TEST(PlotDialogs, PlotFileNameProblemsAreReportedAndNothingIsPlotted) {
  struct Case {
    std::string name;
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"empty name", "key Ctrl+Y\nkey Alt+O\nkey Enter\n",
       "message\tWarning:\tNo plot filename specified.\\nAborting operation."},
      {"blanks only", "key Ctrl+Y\ntype    \nkey Alt+O\nkey Enter\n",
       "message\tWarning:\tNo plot filename specified.\\nAborting operation."},
      {"no such drive", "key Ctrl+Y\ntype Q:\\X.PLT\nkey Alt+O\nkey Enter\n",
       "message\tWarning:\tCould not open plot file.\\n Check name and path."},
      {"no such directory", "key Ctrl+Y\ntype C:\\NODIR\\X.PLT\nkey Alt+O\nkey Enter\n",
       "message\tWarning:\tCould not open plot file.\\n Check name and path."},
  };
  for (const Case& c : cases) {
    Plotting p;
    p.plot(c.script);
    EXPECT_EQ(lines_of(*p.toolkit, "message"), std::vector<std::string>{c.message}) << c.name;
    EXPECT_TRUE(p.scratch.names().empty()) << c.name;
  }
}

TEST(PlotDialogs, OkPlotsIntoTheDefaultFileWithAWaitingBox) {
  Plotting p;
  p.settings.plot_file_directory = "C:\\PLOTS\\";
  std::filesystem::create_directory(p.scratch / "PLOTS");
  p.plot("key Alt+O\n");
  const std::string bytes = p.scratch.read("PLOTS/A100.PLT");
  EXPECT_EQ(bytes.rfind(testing::kPrefix + "IN;SC;PU;LT;RO0;PU;SP1;VS20;PU;PA", 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "PU;SP;");
  EXPECT_EQ(p.scratch.names(), std::vector<std::string>{"PLOTS"});
  EXPECT_EQ(lines_of(*p.toolkit, "notice"),
            (std::vector<std::string>{"notice\topen\tPlotting to\\nC:\\\\PLOTS\\\\A100.PLT\\nPlease Wait",
                                      "notice\tclose\tPlotting to\\nC:\\\\PLOTS\\\\A100.PLT\\nPlease Wait"}));
  EXPECT_TRUE(lines_of(*p.toolkit, "message").empty());
}

// Pen files under names planted by someone else: a link to a file outside,
// a directory, a file. Nothing is written through them, the plot is made
// all the same and no pen file of its own is left.
TEST(PlotDialogs, PlantedPenFileNamesAreNeverWrittenThrough) {
  Plotting p;
  testing::Scratch outside;
  outside.write("VICTIM", "keep me");
  std::filesystem::create_symlink(outside / "VICTIM", p.scratch / "ST010.pl$");
  std::filesystem::create_directory(p.scratch / "ST012.pl$");
  p.plot("key Alt+O\nkey Enter\n");
  EXPECT_TRUE(lines_of(*p.toolkit, "message").empty());
  EXPECT_EQ(outside.read("VICTIM"), "keep me");
  EXPECT_EQ(p.scratch.names(), (std::vector<std::string>{"A100.PLT", "ST010.pl$", "ST012.pl$"}));
  EXPECT_EQ(p.scratch.read("A100.PLT").rfind(testing::kPrefix, 0), 0u);
}

// What the typed plot file already is decides: refused with a message and
// left alone, replaced after a question, or replaced at once.
TEST(PlotDialogs, APlotFileNeverReplacesWhatItShouldNot) {
  struct Case {
    std::string name;
    std::string file;     // in the scratch directory (drive C:'s root)
    std::string content;  // empty: a named pipe
    std::string answer;   // the key for the Alert box, if one is asked
    std::string message;  // the one message shown, if any
    bool replaced;
  };
  const std::string plot = testing::kPrefix + "IN;SC;PU;LT;RO0;PU;SP1;VS20;old";
  const std::vector<Case> cases = {
      {"the drawing table", "TESSARY.DDB", "dbf rows", "", "C:\\TESSARY.DDB\nis a file of the drawing database.", false},
      {"an index", "OTHER.NDX", "index pages", "", "C:\\OTHER.NDX\nis a file of the drawing database.", false},
      {"the check-out file", "TESSARY.CIO", "ST01", "", "C:\\TESSARY.CIO\nis a file of the drawing database.", false},
      {"a drawing by name", "BR-001.DWG", "AC1009 and more", "", "C:\\BR-001.DWG\nis a drawing.", false},
      {"a drawing by content", "BR-001.PLT", "AC1009 and more", "", "C:\\BR-001.PLT\nis a drawing.", false},
      {"a configuration", "ST02.CFG", "DRWP=C:\\TESSARY", "", "C:\\ST02.CFG\nis a station's configuration.", false},
      {"the default page setup", "DEFAULT.PSC", "page setup", "", "C:\\DEFAULT.PSC\nis the default page setup file.",
       false},
      {"a named pipe", "PIPE.PLT", "", "", "C:\\PIPE.PLT\nis not a regular file.", false},
      {"other file, No", "NOTES.TXT", "my notes", "key N\n", "", false},
      {"other file, Escape", "NOTES.TXT", "my notes", "key Escape\n", "", false},
      {"other file, Yes", "NOTES.TXT", "my notes", "key Y\n", "", true},
      {"an old plot", "OLD.PLT", plot, "", "", true},
      {"an empty file", "EMPTY.PLT", "\n", "", "", true},
  };
  for (const Case& c : cases) {
    Plotting p;
    p.settings.drawing_database = "C:\\TESSARY";
    p.settings.plot_setup_file = "DEFAULT.PSC";
    const std::string content = c.content == "\n" ? "" : c.content;
    if (c.content.empty()) {
      ASSERT_EQ(::mkfifo((p.scratch / c.file).c_str(), 0600), 0);
    } else {
      p.scratch.write(c.file, content);
    }
    p.plot("key Ctrl+Y\ntype C:\\" + c.file + "\nkey Alt+O\n" + c.answer + "key Enter\n");
    std::string expected;
    for (char ch : c.message) expected += ch == '\\' ? "\\\\" : ch == '\n' ? "\\n" : std::string(1, ch);
    const auto messages = lines_of(*p.toolkit, "message");
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.name;
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{"message\tWarning:\t" + expected + "\\nNothing was plotted."}) << c.name;
    }
    if (c.content.empty()) continue;
    const std::string after = p.scratch.read(c.file);
    if (c.replaced) {
      EXPECT_EQ(after.rfind(testing::kPrefix + "IN;SC;PU;LT;RO0;PU;SP1;VS20;PU;PA", 0), 0u) << c.name;
    } else {
      EXPECT_EQ(after, content) << c.name;
    }
    EXPECT_EQ(p.scratch.names(), std::vector<std::string>{c.file}) << c.name;
  }
}

TEST(PlotDialogs, APlotTheRendererCouldNotFinishIsReportedIncomplete) {
  drawing::RenderLimits limits;
  limits.output_budget = 2;  // the square's outline and its diagonal need five strokes
  Plotting p(limits);
  p.plot("key Alt+O\nkey Enter\n");
  EXPECT_EQ(lines_of(*p.toolkit, "message"),
            std::vector<std::string>{"message\tWarning:\tPlot incomplete.\\n\\\\A100.PLT\\nholds only part of the drawing."});
  // The file holds what was drawn, and is a whole plot file all the same.
  const std::string bytes = p.scratch.read("A100.PLT");
  EXPECT_EQ(bytes.rfind(testing::kPrefix, 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "PU;SP;");
  EXPECT_EQ(p.scratch.names(), std::vector<std::string>{"A100.PLT"});
}

TEST(PlotDialogs, DefaultPlotFileNames) {
  EXPECT_EQ(default_plot_file_name("C:\\PLOTS", "A100    "), "C:\\PLOTS\\A100.PLT");
  EXPECT_EQ(default_plot_file_name("C:\\PLOTS\\", "A100"), "C:\\PLOTS\\A100.PLT");
  EXPECT_EQ(default_plot_file_name("", "B2"), "\\B2.PLT");
}

}  // namespace
}  // namespace tessary::plot
