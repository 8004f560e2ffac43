// dwg-info --plot: the command line plots through the program's own plot
// device and renderer, with a page setup file's settings, and leaves no pen
// file behind.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "plot/plot_fixture.h"
#include "plot/plot_settings_file.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::plot {
namespace {

namespace fs = std::filesystem;

dwg::Drawing site() {
  dwg::Drawing d = dwg::new_drawing();
  dwg::EntityListBuilder b(d.entities);
  b.style.colour = 1;
  b.polyline({{0, 0}, {40, 0}, {40, 25}, {0, 25}}, dwg::polyline_flag_closed);
  b.style.colour = 3;
  b.circle({20, 12}, 5);
  b.text({2, 2}, 2, "SITE");
  dwg::add_view(d, "DETAIL", {20, 12}, 12, 8);
  dwg::fit_header_to_entities(d);
  return d;
}

class DwgInfoPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(TESSARY_BINARY_DIR) / "bin" / "dwg-info";
    if (!fs::exists(program_)) GTEST_SKIP() << program_ << " is not built";
    std::string error;
    ASSERT_TRUE(dwg::write_drawing_file(drawing_, scratch_ / "SITE.DWG", error)) << error;
  }

  // Runs dwg-info in the scratch directory; its exit status.
  int run(const std::string& arguments) {
    const std::string command = "cd '" + scratch_.path().string() + "' && '" + program_.string() + "' SITE.DWG " +
                                arguments + " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // What the program's own plot of the same view writes.
  std::string program_plot(const drawing::PlotSettings& settings, const std::string& view_name = {}) {
    drawing::FontLibrary fonts;
    drawing::DisplaySettings display;
    // dwg-info's window has the paper's proportions, 4096 pixels on its long side.
    const drawing::PaperArea paper = drawing::paper_area(settings);
    const int height_px = static_cast<int>(std::lround(paper.height / paper.width * 4096));
    drawing::DrawingView view(drawing_, fonts, display, nullptr, 4096, height_px);
    if (view_name.empty()) {
      view.extents();
    } else {
      EXPECT_TRUE(view.select_view(view_name));
    }
    const fs::path file = scratch_ / "program.plt";
    EXPECT_EQ(drawing::plot_view(view, settings, scratch_.pen_files(), file).status, drawing::PlotStatus::plotted);
    const std::string bytes = scratch_.read("program.plt");
    fs::remove(file);
    return bytes;
  }

  std::vector<std::string> pen_files() const {
    std::vector<std::string> found;
    for (const std::string& name : scratch_.names()) {
      if (name.size() > 4 && name.substr(name.size() - 4) == ".pl$") found.push_back(name);
    }
    return found;
  }

  dwg::Drawing drawing_ = site();
  testing::Scratch scratch_;
  fs::path program_;
};

TEST_F(DwgInfoPlot, PlotsTheExtentsWithTheDefaultsAsTheProgramDoes) {
  ASSERT_EQ(run("--plot OUT.PLT"), 0) << scratch_.read("err.txt");
  const std::string bytes = scratch_.read("OUT.PLT");
  EXPECT_EQ(bytes.rfind(testing::kPrefix + "IN;SC;PU;LT;RO0;PU;SP1;VS20;", 0), 0u);
  EXPECT_EQ(bytes, program_plot(drawing::PlotSettings{}));
  EXPECT_TRUE(pen_files().empty());
}

TEST_F(DwgInfoPlot, TakesThePageSetupFileAndANamedView) {
  drawing::PlotSettings settings;
  settings.orientation = 1;
  settings.paper_size = 7;     // A3
  settings.pens[0].pen = 2;    // red
  settings.pens[1].speed = 9;  // pen 2's speed
  ASSERT_TRUE(write_page_setup_file(scratch_ / "A3.PSC", settings));
  ASSERT_EQ(run("--plot OUT.PLT --psc A3.PSC --view DETAIL"), 0) << scratch_.read("err.txt");
  const std::string bytes = scratch_.read("OUT.PLT");
  EXPECT_NE(bytes.find("RO90;"), std::string::npos);
  EXPECT_NE(bytes.find("PU;SP2;VS9;"), std::string::npos);
  EXPECT_EQ(bytes, program_plot(settings, "DETAIL"));
}

TEST_F(DwgInfoPlot, RefusesWhatItCannotPlot) {
  struct Case {
    std::string arguments;
    int status;
    std::string error;
  };
  scratch_.write("SHORT.PSC", "too short");
  const Case cases[] = {
      {"--plot OUT.PLT --psc SHORT.PSC", 2, "SHORT.PSC is not a readable page setup file"},
      {"--plot OUT.PLT --psc NONE.PSC", 2, "NONE.PSC is not a readable page setup file"},
      {"--plot OUT.PLT --view NOSUCH", 2, "no view named NOSUCH"},
      {"--plot NODIR/OUT.PLT", 2, "cannot create the pen file"},
      {"--psc A.PSC", 2, "--psc needs --plot"},
      {"--plot OUT.PLT --png OUT.png", 2, "cannot be given together"},
      {"--plot OUT.PLT --size 10x10", 2, "--size needs --png"},
      {"--plot", 2, "--plot needs a value"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.arguments), c.status) << c.arguments;
    EXPECT_NE(scratch_.read("err.txt").find(c.error), std::string::npos) << c.arguments << ": " << scratch_.read("err.txt");
    EXPECT_FALSE(fs::exists(scratch_ / "OUT.PLT")) << c.arguments;
    EXPECT_TRUE(pen_files().empty()) << c.arguments;
  }
}

// The plot never replaces a file it reads, a database file or a file that
// holds something else: each is left as it was and no pen file stays.
TEST_F(DwgInfoPlot, NeverReplacesWhatItShouldNot) {
  ASSERT_TRUE(write_page_setup_file(scratch_ / "S.PSC", drawing::PlotSettings{}));
  const std::string page_setup = scratch_.read("S.PSC");
  scratch_.write("TESSARY.DDB", "rows");
  scratch_.write("NOTES.TXT", "my notes");
  fs::create_symlink("SITE.DWG", scratch_ / "LINK.PLT");
  struct Case {
    std::string arguments;
    std::string file;
    std::string error;
  };
  const Case cases[] = {
      {"--plot S.PSC --psc S.PSC", "S.PSC", "S.PSC is the page setup file read"},
      {"--plot TESSARY.DDB", "TESSARY.DDB", "TESSARY.DDB is a file of the drawing database"},
      {"--plot LINK.PLT", "SITE.DWG", "LINK.PLT is the drawing"},
      {"--plot NOTES.TXT", "NOTES.TXT", "NOTES.TXT exists and holds no plot"},
  };
  for (const Case& c : cases) {
    const std::string before = scratch_.read(c.file);
    EXPECT_EQ(run(c.arguments), 2) << c.arguments;
    EXPECT_NE(scratch_.read("err.txt").find(c.error), std::string::npos) << c.arguments << ": " << scratch_.read("err.txt");
    EXPECT_EQ(scratch_.read(c.file), before) << c.arguments;
    EXPECT_TRUE(pen_files().empty()) << c.arguments;
  }
  // An old plot is replaced.
  ASSERT_EQ(run("--plot OLD.PLT"), 0);
  const std::string first = scratch_.read("OLD.PLT");
  scratch_.write("OLD.PLT", first.substr(0, 40));
  ASSERT_EQ(run("--plot OLD.PLT"), 0) << scratch_.read("err.txt");
  EXPECT_EQ(scratch_.read("OLD.PLT"), first);
}

// Numbers of a page setup file that are not finite would put every point at
// 0,0: each takes its default, with a warning naming it.
TEST_F(DwgInfoPlot, NonFiniteNumbersOfAPageSetupTakeTheirDefaults) {
  drawing::PlotSettings settings;
  settings.scale_type = 2;
  ASSERT_TRUE(write_page_setup_file(scratch_ / "GOOD.PSC", settings));
  settings.plotted_units = std::nan("");
  settings.origin_x = std::numeric_limits<double>::infinity();
  settings.custom_width = -std::numeric_limits<double>::infinity();
  std::string bytes(reinterpret_cast<const char*>(encode_plot_settings(settings).data()), kPlotSettingsBytes);
  scratch_.write("BAD.PSC", bytes);
  ASSERT_EQ(run("--plot GOOD.PLT --psc GOOD.PSC"), 0);
  ASSERT_EQ(run("--plot BAD.PLT --psc BAD.PSC"), 0);
  EXPECT_EQ(scratch_.read("BAD.PLT"), scratch_.read("GOOD.PLT"));
  const std::string errors = scratch_.read("err.txt");
  for (const char* name : {"plotted units", "origin X", "custom width"}) {
    EXPECT_NE(errors.find(std::string("the ") + name + " is not a number; the default is taken"), std::string::npos)
        << errors;
  }
}

}  // namespace
}  // namespace tessary::plot
