// The plot device's bytes: prefix, pen sections, strokes, fills, numbers,
// scales and the merge of the pen files.
#include <sys/resource.h>

#include <csignal>

#include <functional>

#include <gtest/gtest.h>

#include "plot/plot_fixture.h"
#include "view/display_module/drawing/hpgl_device.h"

namespace tessary::drawing {
namespace {

using plot::testing::kPrefix;
using plot::testing::Scratch;

const std::string kLandscape = "IN;SC;PU;LT;RO0;";
const std::string kEnd = "PU;SP;";

// The extent of paper A: with the default (fit) settings one drawing unit
// is one plotter unit.
const ViewExtent kPaperA{0, 0, 10668, 8128};

// Plots `draw` onto a device over `extent` and returns the plot file's bytes.
std::string plotted(const Scratch& scratch, const PlotSettings& settings,
                    const std::function<void(HpglDevice&)>& draw, const ViewExtent& extent = kPaperA) {
  HpglDevice::OpenResult opened = HpglDevice::open(settings, scratch.pen_files());
  EXPECT_NE(opened.device, nullptr);
  if (!opened.device) return {};
  opened.device->set_view_extent(extent);
  draw(*opened.device);
  EXPECT_TRUE(opened.device->close(scratch / "OUT.PLT"));
  return scratch.read("OUT.PLT");
}

// The start of a file with the default pen speeds up to pen 1's section.
std::string start(const std::string& initialisation = kLandscape) {
  return kPrefix + initialisation + "PU;SP1;VS20;";
}

TEST(HpglDevice, DefaultFileHasPrefixPenOneSectionAndEndOnly) {
  Scratch scratch;
  const std::string bytes = plotted(scratch, PlotSettings{}, [](HpglDevice& device) {
    device.select_colour(1);
    device.line({0, 0}, {100, 50});
    device.select_colour(5);
    device.line({7, 8}, {9, 10});
  });
  EXPECT_EQ(bytes, start() + "PU;PA0,0;PD100,50;PU;PA7,8;PD9,10;" + kEnd);
  // Only pen 1's file remains, as the plot file; no pen file is left.
  EXPECT_EQ(scratch.names(), std::vector<std::string>{"OUT.PLT"});
}

TEST(HpglDevice, PortraitRotatesByNinetyDegrees) {
  Scratch scratch;
  PlotSettings settings;
  settings.orientation = 1;
  const std::string bytes = plotted(scratch, settings, [](HpglDevice&) {});
  EXPECT_EQ(bytes, start("IN;SC;PU;LT;RO90;") + kEnd);
}

TEST(HpglDevice, RedOnPenTwoFollowsAllOfPenOneWithTheYellowRowsSpeed) {
  Scratch scratch;
  PlotSettings settings;
  settings.pens[0].pen = 2;     // "Red    " row
  settings.pens[1].speed = 35;  // "Yellow " row: pen 2's speed
  settings.pens[0].speed = 7;   // pen 1's speed
  const std::string bytes = plotted(scratch, settings, [](HpglDevice& device) {
    device.select_colour(1);
    device.line({1, 1}, {2, 2});
    device.select_colour(3);
    device.line({3, 3}, {4, 4});
    device.select_colour(1);
    device.line({4, 4}, {5, 5});  // continues nothing: the pen changed
  });
  EXPECT_EQ(bytes, kPrefix + kLandscape + "PU;SP1;VS7;" + "PU;PA3,3;PD4,4;" + "PU;SP2;VS35;" +
                       "PU;PA1,1;PD2,2;PU;PA4,4;PD5,5;" + kEnd);
}

TEST(HpglDevice, ColourRowsAreTheColourModuloSixteenWithZeroTheLastRow) {
  struct Case {
    int colour;
    int row;
  };
  for (const Case& c : {Case{1, 0}, Case{8, 7}, Case{9, 8}, Case{15, 14}, Case{16, 15}, Case{0, 15},
                        Case{17, 0}, Case{255, 14}, Case{-1, 14}}) {
    EXPECT_EQ(pen_table_row(c.colour), c.row) << "colour " << c.colour;
  }
  Scratch scratch;
  PlotSettings settings;
  settings.pens[0].pen = 3;   // "Red    "
  settings.pens[15].pen = 4;  // the last alternate row, "Black  "
  const std::string bytes = plotted(scratch, settings, [](HpglDevice& device) {
    device.select_colour(17);
    device.line({1, 0}, {1, 1});
    device.select_colour(16);
    device.line({2, 0}, {2, 1});
    device.select_colour(0);
    device.line({3, 0}, {3, 1});
  });
  EXPECT_EQ(bytes, start() + "PU;SP3;VS20;PU;PA1,0;PD1,1;" + "PU;SP4;VS20;PU;PA2,0;PD2,1;PU;PA3,0;PD3,1;" + kEnd);
}

TEST(HpglDevice, StrokesContinueFromTheLastPointInBothDirections) {
  struct Case {
    const char* name;
    std::vector<std::pair<Vector2, Vector2>> segments;
    std::string drawing;
  };
  const std::vector<Case> cases = {
      {"sharing an end point", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}, "PU;PA0,0;PD10,0;PD10,10;"},
      {"drawn towards its start", {{{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}}, "PU;PA0,0;PD10,0;PD10,10;"},
      {"a path of three", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}}, "PU;PA0,0;PD1,0;PD1,1;PD0,1;"},
      {"apart", {{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}}, "PU;PA0,0;PD10,0;PU;PA20,0;PD30,0;"},
      // 10.4 and 10.6 both write 10, but they are not the same point.
      {"compared before truncation", {{{0, 0}, {10.4, 0}}, {{10.6, 0}, {20, 0}}},
       "PU;PA0,0;PD10,0;PU;PA10,0;PD20,0;"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    const std::string bytes = plotted(scratch, PlotSettings{}, [&](HpglDevice& device) {
      for (const auto& [from, to] : c.segments) device.line(from, to);
    });
    EXPECT_EQ(bytes, start() + c.drawing + kEnd) << c.name;
  }
}

TEST(HpglDevice, FilledAreasArePolygonsAndBreakTheStroke) {
  Scratch scratch;
  const std::string bytes = plotted(scratch, PlotSettings{}, [](HpglDevice& device) {
    device.line({5, 5}, {0, 0});
    device.fill_quadrilateral({Vector2{0, 0}, Vector2{10, 0}, Vector2{10, 10}, Vector2{0, 10}});
    device.line({0, 10}, {5, 5});
  });
  EXPECT_EQ(bytes, start() + "PU;PA5,5;PD0,0;" + "PUPA0,0;PM0;PD10,0,10,10,0,10,0,0;PM2;FP;EP;" +
                       "PU;PA0,10;PD5,5;" + kEnd);
}

TEST(HpglDevice, CoordinatesAreTruncatedTowardZero) {
  Scratch scratch;
  const std::string bytes = plotted(scratch, PlotSettings{}, [](HpglDevice& device) {
    device.line({-12.9, 12.9}, {-0.5, 0.5});
    device.line({1e300, -1e300}, {2147483646.9, -2147483646.9});
  });
  EXPECT_EQ(bytes, start() + "PU;PA-12,12;PD0,0;" + "PU;PA2147483647,-2147483647;PD2147483646,-2147483646;" + kEnd);
}

TEST(HpglDevice, OriginShiftMovesEveryPoint) {
  Scratch scratch;
  PlotSettings settings;
  settings.origin_x = 1.0;  // inches
  settings.origin_y = 0.5;
  const std::string bytes = plotted(scratch, settings, [](HpglDevice& device) {
    device.line({2000, 1000}, {3000, 508});
  });
  EXPECT_EQ(bytes, start() + "PU;PA984,492;PD1984,0;" + kEnd);
}

TEST(HpglDevice, ViewLowerLeftCornerLandsAtZero) {
  Scratch scratch;
  const std::string bytes = plotted(
      scratch, PlotSettings{}, [](HpglDevice& device) { device.line({100, 200}, {110, 210}); },
      ViewExtent{100, 200, 10668, 8128});
  EXPECT_EQ(bytes, start() + "PU;PA0,0;PD10,10;" + kEnd);
}

TEST(HpglDevice, PensOutsideOneToEightPlotWithPenOne) {
  Scratch scratch;
  PlotSettings settings;
  settings.pens[0].pen = 9;
  settings.pens[1].pen = 0;
  settings.pens[2].pen = 2;
  const std::string bytes = plotted(scratch, settings, [](HpglDevice& device) {
    device.select_colour(1);
    device.line({1, 1}, {2, 2});
    device.select_colour(3);
    device.line({3, 3}, {4, 4});
    device.select_colour(2);
    device.line({5, 5}, {6, 6});
  });
  EXPECT_EQ(bytes, start() + "PU;PA1,1;PD2,2;PU;PA5,5;PD6,6;" + "PU;SP2;VS20;PU;PA3,3;PD4,4;" + kEnd);
}

TEST(HpglDevice, UsedPensAreMergedInPenOrderAndTheHighestEnds) {
  Scratch scratch;
  PlotSettings settings;
  for (int row = 0; row < 8; ++row) settings.pens[static_cast<std::size_t>(row)].pen = static_cast<std::int16_t>(row + 1);
  settings.pens[6].speed = 4;
  const std::string bytes = plotted(scratch, settings, [](HpglDevice& device) {
    device.select_colour(7);  // pen 7
    device.line({7, 0}, {7, 1});
    device.select_colour(3);  // pen 3
    device.line({3, 0}, {3, 1});
    device.select_colour(7);
    device.line({7, 2}, {7, 3});
  });
  EXPECT_EQ(bytes, start() + "PU;SP3;VS20;PU;PA3,0;PD3,1;" + "PU;SP7;VS4;PU;PA7,0;PD7,1;PU;PA7,2;PD7,3;" + kEnd);
}

TEST(HpglDevice, CloseReplacesAnExistingPlotFile) {
  Scratch scratch;
  scratch.write("OUT.PLT", std::string(100000, 'x'));
  const std::string bytes = plotted(scratch, PlotSettings{}, [](HpglDevice&) {});
  EXPECT_EQ(bytes, start() + kEnd);
}

TEST(HpglDevice, APlotFileNamedLikeAPenFileIsKept) {
  for (const std::string name : {"ST010.pl$", "ST012.pl$"}) {
    Scratch scratch;
    PlotSettings settings;
    settings.pens[0].pen = 3;
    HpglDevice::OpenResult opened = HpglDevice::open(settings, scratch.pen_files());
    ASSERT_NE(opened.device, nullptr);
    opened.device->set_view_extent(kPaperA);
    opened.device->select_colour(1);
    opened.device->line({0, 0}, {1, 1});
    EXPECT_TRUE(opened.device->close(scratch / name)) << name;
    EXPECT_EQ(scratch.read(name), start() + "PU;SP3;VS20;PU;PA0,0;PD1,1;" + kEnd) << name;
    EXPECT_EQ(scratch.names(), std::vector<std::string>{name});
  }
}

TEST(HpglDevice, APenFileThatCannotBeMadeAbandonsAndRemovesTheOthers) {
  Scratch scratch;
  PenFilePaths files = scratch.pen_files();
  files[3] = scratch / "NO" / "ST013.pl$";  // pen 4's directory is missing
  HpglDevice::OpenResult opened = HpglDevice::open(PlotSettings{}, files);
  EXPECT_EQ(opened.device, nullptr);
  EXPECT_EQ(opened.failed_pen_file, scratch / "NO" / "ST013.pl$");
  EXPECT_TRUE(scratch.names().empty());
}

// Files, directories and links planted under the pen files' names are never
// written through nor removed: the pens take other names, and no pen file
// is left after the plot.
TEST(HpglDevice, PenFileNamesTakenByPlantedFilesGetOtherNames) {
  Scratch scratch;
  Scratch outside;
  outside.write("VICTIM", "keep me");
  std::filesystem::create_symlink(outside / "VICTIM", scratch / "ST010.pl$");
  std::filesystem::create_symlink(outside / "ABSENT", scratch / "ST011.pl$");
  std::filesystem::create_directory(scratch / "ST012.pl$");
  scratch.write("ST013.pl$", "someone else's");
  HpglDevice::OpenResult opened = HpglDevice::open(PlotSettings{}, scratch.pen_files());
  ASSERT_NE(opened.device, nullptr);
  opened.device->set_view_extent(kPaperA);
  opened.device->line({0, 0}, {1, 1});
  ASSERT_TRUE(opened.device->close(scratch / "OUT.PLT"));
  EXPECT_EQ(outside.read("VICTIM"), "keep me");
  EXPECT_FALSE(std::filesystem::exists(outside / "ABSENT"));
  EXPECT_EQ(scratch.read("ST013.pl$"), "someone else's");
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"OUT.PLT", "ST010.pl$", "ST011.pl$", "ST012.pl$", "ST013.pl$"}));
  EXPECT_EQ(scratch.read("OUT.PLT").rfind(kPrefix, 0), 0u);
}

// A plot that cannot be written whole leaves the old plot file as it was:
// here a file size limit stops the merge part of the way.
TEST(HpglDevice, AFailedMergeLeavesTheOldPlotFile) {
  Scratch scratch;
  scratch.write("OUT.PLT", "the old plot");
  HpglDevice::OpenResult opened = HpglDevice::open(PlotSettings{}, scratch.pen_files());
  ASSERT_NE(opened.device, nullptr);
  opened.device->set_view_extent(kPaperA);
  for (int i = 0; i < 200; ++i) opened.device->line({0, 0}, {1.0 + i, 1});
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 512;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool closed = opened.device->close(scratch / "OUT.PLT");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(closed);
  EXPECT_EQ(scratch.read("OUT.PLT"), "the old plot");
  EXPECT_EQ(scratch.names(), std::vector<std::string>{"OUT.PLT"});
}

TEST(HpglDevice, APlotFileThatCannotBeMadeLeavesNoPenFile) {
  Scratch scratch;
  HpglDevice::OpenResult opened = HpglDevice::open(PlotSettings{}, scratch.pen_files());
  ASSERT_NE(opened.device, nullptr);
  opened.device->set_view_extent(kPaperA);
  opened.device->line({0, 0}, {1, 1});
  EXPECT_FALSE(opened.device->close(scratch / "NO" / "DIR" / "OUT.PLT"));
  EXPECT_TRUE(scratch.names().empty());
}

TEST(HpglDevice, ADeviceNeverClosedRemovesItsPenFiles) {
  Scratch scratch;
  {
    HpglDevice::OpenResult opened = HpglDevice::open(PlotSettings{}, scratch.pen_files());
    ASSERT_NE(opened.device, nullptr);
    EXPECT_EQ(scratch.names().size(), 8u);
  }
  EXPECT_TRUE(scratch.names().empty());
}

TEST(HpglPlotUnits, LengthsPaperAreasAndScales) {
  PlotSettings settings;
  EXPECT_EQ(plotter_units(settings, 1.0), 1016.0);
  settings.units = 2;
  EXPECT_EQ(plotter_units(settings, 1.0), 40.0);
  settings.units = 3;
  EXPECT_EQ(plotter_units(settings, 0.0), 100000.0);

  struct PaperCase {
    std::int16_t size;
    PaperArea area;
  };
  for (const PaperCase& c : {PaperCase{1, {10668, 8128}}, PaperCase{2, {16256, 10160}},
                             PaperCase{3, {21336, 16256}}, PaperCase{4, {33528, 21336}},
                             PaperCase{5, {43688, 33528}}, PaperCase{6, {11880, 8400}},
                             PaperCase{7, {16800, 11880}}, PaperCase{8, {23760, 16800}},
                             PaperCase{9, {33600, 23760}}, PaperCase{0, {10668, 8128}},
                             PaperCase{11, {10668, 8128}}, PaperCase{-3, {10668, 8128}}}) {
    PlotSettings paper;
    paper.paper_size = c.size;
    EXPECT_EQ(paper_area(paper), c.area) << "paper size " << c.size;
  }
  PlotSettings custom;
  custom.paper_size = 10;
  custom.units = 2;
  custom.custom_width = 20;
  custom.custom_height = 10;
  EXPECT_EQ(paper_area(custom), (PaperArea{800, 400}));
  custom.units = 7;
  EXPECT_EQ(paper_area(custom), (PaperArea{100000, 100000}));
}

TEST(HpglPlotUnits, FitScaleTakesZeroAndNegativeViewSizes) {
  struct Case {
    ViewExtent extent;
    double scale;
  };
  const PlotSettings fit;  // paper A: 10668 x 8128
  for (const Case& c : {Case{{0, 0, 10668, 8128}, 1.0}, Case{{0, 0, 0, 0}, 8128.0}, Case{{0, 0, 10, 0}, 812.8},
                        Case{{0, 0, -10668, -8128}, 1.0}, Case{{0, 0, 1, 100}, 81.28}}) {
    EXPECT_DOUBLE_EQ(plot_scale(fit, c.extent), c.scale) << c.extent.width << " x " << c.extent.height;
  }
}

TEST(HpglPlotUnits, RatioScaleIsPlottedOverDrawingUnits) {
  struct Case {
    std::int16_t units;
    double plotted;
    double drawing;
    double scale;
  };
  for (const Case& c : {Case{1, 1, 1, 1016}, Case{1, 1, 48, 1016.0 / 48}, Case{2, 1, 100, 0.4},
                        Case{3, 2, 1, 80}, Case{1, 1, 0, 1016}}) {
    PlotSettings settings;
    settings.scale_type = 2;
    settings.units = c.units;
    settings.plotted_units = c.plotted;
    settings.drawing_units = c.drawing;
    EXPECT_DOUBLE_EQ(plot_scale(settings, ViewExtent{0, 0, 5, 5}), c.scale)
        << c.units << " " << c.plotted << " to " << c.drawing;
  }
}

TEST(HpglDevice, CustomPaperInMillimetresFitsTheView) {
  Scratch scratch;
  PlotSettings settings;
  settings.paper_size = 10;
  settings.units = 2;
  settings.custom_width = 20;
  settings.custom_height = 10;
  const std::string bytes = plotted(
      scratch, settings, [](HpglDevice& device) { device.line({0, 0}, {2, 1}); }, ViewExtent{0, 0, 2, 1});
  EXPECT_EQ(bytes, start() + "PU;PA0,0;PD800,400;" + kEnd);
}

}  // namespace
}  // namespace tessary::drawing
