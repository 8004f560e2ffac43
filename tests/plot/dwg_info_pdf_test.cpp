// dwg-info --pdf, checked by the tools people read PDF with: qpdf finds no
// fault and shows the page's paths, pdfinfo the page size and metadata,
// pdftoppm renders the page. Over a table of page setups the PDF's points
// are the HP-GL plot's points after units; its ink lies where --png draws.
// Skipped when poppler-utils or qpdf are not installed.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/plan_drawing.h"
#include "plot/plot_fixture.h"
#include "plot/plot_settings_file.h"
#include "shell/ui_toolkit/graphics/png_image.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::plot {
namespace {

namespace fs = std::filesystem;

constexpr double kPlotterUnitsPerPoint = 1016.0 / 72.0;

bool installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

// Straight lines and a text only, so that both files hold the same segments
// (the PDF draws arcs as curves).
dwg::Drawing site() {
  dwg::Drawing d = dwg::new_drawing();
  dwg::EntityListBuilder b(d.entities);
  b.style.colour = 1;
  b.polyline({{0, 0}, {40, 0}, {40, 25}, {0, 25}}, dwg::polyline_flag_closed);
  b.style.colour = 3;
  b.line({5, 5, 0}, {35, 20, 0});
  b.line({35, 20, 0}, {35, 5, 0});
  b.style.colour = 7;
  b.text({2, 2}, 2, "SITE 4");
  dwg::fit_header_to_entities(d);
  return d;
}

struct Point {
  double x = 0.0;
  double y = 0.0;
};
struct Segment {
  Point from;
  Point to;
};

// The pen-down strokes of an HP-GL file, in plotter units.
std::vector<Segment> hpgl_segments(const std::string& bytes) {
  std::vector<Segment> segments;
  Point at;
  std::stringstream commands(bytes);
  std::string command;
  while (std::getline(commands, command, ';')) {
    if (command.rfind("PUPA", 0) == 0) return {};  // a fill: not in these drawings
    const bool move = command.rfind("PA", 0) == 0;
    const bool draw = command.rfind("PD", 0) == 0 && command.size() > 2;
    if (!move && !draw) continue;
    Point p;
    if (std::sscanf(command.c_str() + 2, "%lf,%lf", &p.x, &p.y) != 2) continue;
    if (draw) segments.push_back({at, p});
    at = p;
  }
  return segments;
}

// The "m" and "l" segments of a page's content, uncompressed by qpdf, in
// plotter units on the sheet (y up), as `height_pt` high.
std::vector<Segment> pdf_segments(const std::string& content, double height_pt) {
  std::vector<Segment> segments;
  std::vector<double> numbers;
  Point at;
  std::stringstream words(content);
  std::string word;
  auto point = [&] {
    const Point p{numbers[numbers.size() - 2] * kPlotterUnitsPerPoint,
                  (height_pt - numbers[numbers.size() - 1]) * kPlotterUnitsPerPoint};
    numbers.clear();
    return p;
  };
  // A rectangle followed by "W" is a clip, not drawn.
  std::vector<Segment> rectangle;
  while (words >> word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() + word.size() && !word.empty()) {
      numbers.push_back(value);
      continue;
    }
    if (word != "W") segments.insert(segments.end(), rectangle.begin(), rectangle.end());
    rectangle.clear();
    if (word == "m" && numbers.size() >= 2) {
      at = point();
    } else if (word == "re" && numbers.size() >= 4) {
      // cairo writes a path that is a box as a rectangle.
      const double x = numbers[numbers.size() - 4];
      const double y = numbers[numbers.size() - 3];
      const double w = numbers[numbers.size() - 2];
      const double h = numbers[numbers.size() - 1];
      numbers.clear();
      const Point corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
      for (int i = 0; i < 4; ++i) {
        const Point p = corners[i];
        const Point q = corners[(i + 1) % 4];
        rectangle.push_back({{p.x * kPlotterUnitsPerPoint, (height_pt - p.y) * kPlotterUnitsPerPoint},
                            {q.x * kPlotterUnitsPerPoint, (height_pt - q.y) * kPlotterUnitsPerPoint}});
      }
    } else if (word == "l" && numbers.size() >= 2) {
      const Point p = point();
      segments.push_back({at, p});
      at = p;
    } else {
      numbers.clear();
    }
  }
  return segments;
}

// Whether every segment of `a` has its own segment in `b` with ends within
// `tolerance` (in either direction).
bool same_segments(const std::vector<Segment>& a, std::vector<Segment> b, double tolerance, std::string& first_miss) {
  if (a.size() != b.size()) {
    first_miss = std::to_string(a.size()) + " segments against " + std::to_string(b.size());
    return false;
  }
  auto near = [&](Point p, Point q) { return std::abs(p.x - q.x) <= tolerance && std::abs(p.y - q.y) <= tolerance; };
  for (const Segment& s : a) {
    bool found = false;
    for (Segment& t : b) {
      if ((near(s.from, t.from) && near(s.to, t.to)) || (near(s.from, t.to) && near(s.to, t.from))) {
        t = {{1e300, 1e300}, {1e300, 1e300}};
        found = true;
        break;
      }
    }
    if (!found) {
      first_miss = std::to_string(s.from.x) + "," + std::to_string(s.from.y) + " to " + std::to_string(s.to.x) +
                   "," + std::to_string(s.to.y);
      return false;
    }
  }
  return true;
}

// A netpbm picture (P5 grey or P6 colour) as pdftoppm writes it.
struct Picture {
  int width = 0;
  int height = 0;
  int channels = 1;
  std::vector<unsigned char> bytes;
  const unsigned char* at(int x, int y) const {
    return &bytes[(static_cast<std::size_t>(y) * width + x) * channels];
  }
};

Picture read_netpbm(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  Picture picture;
  std::string magic;
  int most = 0;
  file >> magic >> picture.width >> picture.height >> most;
  file.get();
  picture.channels = magic == "P6" ? 3 : 1;
  picture.bytes.resize(static_cast<std::size_t>(picture.width) * picture.height * picture.channels);
  file.read(reinterpret_cast<char*>(picture.bytes.data()), static_cast<std::streamsize>(picture.bytes.size()));
  if (!file) picture.width = picture.height = 0;
  return picture;
}

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<bool> ink;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<std::size_t>(y) * width + x];
  }
  std::size_t count() const {
    std::size_t n = 0;
    for (bool b : ink) n += b ? 1 : 0;
    return n;
  }
};

// The share of `from`'s ink with ink of `to` at most `reach` pixels away,
// the pictures laid over each other as they are.
double coverage(const Mask& from, const Mask& to, int reach) {
  std::size_t inked = 0;
  std::size_t covered = 0;
  for (int y = 0; y < from.height; ++y) {
    for (int x = 0; x < from.width; ++x) {
      if (!from.at(x, y)) continue;
      ++inked;
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; ++dy) {
        for (int dx = -reach; dx <= reach && !near; ++dx) near = to.at(x + dx, y + dy);
      }
      covered += near ? 1 : 0;
    }
  }
  return inked == 0 ? 0.0 : double(covered) / double(inked);
}

class DwgInfoPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(TESSARY_BINARY_DIR) / "bin" / "dwg-info";
    if (!fs::exists(program_)) GTEST_SKIP() << program_ << " is not built";
    for (const char* tool : {"pdfinfo", "pdftoppm", "qpdf"}) {
      if (!installed(tool)) GTEST_SKIP() << tool << " is not installed (apt-get install poppler-utils qpdf)";
    }
    write("SITE.DWG", site());
  }

  void write(const std::string& name, const dwg::Drawing& drawing) {
    std::string error;
    ASSERT_TRUE(dwg::write_drawing_file(drawing, scratch_ / name, error)) << error;
  }

  // Runs a command in the scratch directory; its exit status.
  int shell(const std::string& command) {
    const int raw = std::system(("cd '" + scratch_.path().string() + "' && " + command).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  int run(const std::string& arguments, const std::string& drawing = "SITE.DWG") {
    return shell("'" + program_.string() + "' " + drawing + " " + arguments + " > out.txt 2> err.txt");
  }

  // pdfinfo's "Key: value" line for `key`.
  std::string info(const std::string& pdf, const std::string& key) {
    EXPECT_EQ(shell("pdfinfo " + pdf + " > info.txt 2>&1"), 0) << scratch_.read("info.txt");
    std::stringstream lines(scratch_.read("info.txt"));
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind(key + ":", 0) == 0) {
        const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
        return value == std::string::npos ? "" : line.substr(value);
      }
    }
    return "";
  }

  // The uncompressed content of the file as qpdf writes it, after its check.
  std::string content(const std::string& pdf) {
    EXPECT_EQ(shell("qpdf --check " + pdf + " > check.txt 2>&1"), 0) << scratch_.read("check.txt");
    EXPECT_EQ(shell("qpdf --qdf --object-streams=disable " + pdf + " qdf.pdf"), 0);
    return scratch_.read("qdf.pdf");
  }

  testing::Scratch scratch_;
  fs::path program_;
};

TEST_F(DwgInfoPdf, PointsAreThePlotsPointsOverPageSetups) {
  struct Case {
    std::string name;
    std::int16_t paper;
    std::int16_t orientation;
    std::int16_t units;
    std::int16_t scale_type;
    double drawing_units;  // ratio: this many drawing units ...
    double plotted_units;  // ... to this many inches or millimetres
    double origin_x;
    double origin_y;
    std::string page_size;  // as pdfinfo shows it
  };
  const std::vector<Case> cases = {
      {"A landscape fit", 1, 0, 1, 1, 1, 1, 0, 0, "756 x 576 pts"},
      {"A portrait fit", 1, 1, 1, 1, 1, 1, 0, 0, "576 x 756 pts"},
      {"B", 2, 0, 1, 1, 1, 1, 0, 0, "1152 x 720 pts"},
      {"C", 3, 0, 1, 1, 1, 1, 0, 0, "1512 x 1152 pts"},
      {"D", 4, 0, 1, 1, 1, 1, 0, 0, "2376 x 1512 pts"},
      {"E portrait", 5, 1, 1, 1, 1, 1, 0, 0, "2376 x 3096 pts"},
      {"A4", 6, 0, 2, 1, 1, 1, 0, 0, "841.89 x 595.276 pts (A4)"},
      {"A3 portrait", 7, 1, 2, 1, 1, 1, 0, 0, "841.89 x 1190.55 pts (A3)"},
      {"A2", 8, 0, 2, 1, 1, 1, 0, 0, "1683.78 x 1190.55 pts (A2)"},
      {"A1", 9, 0, 2, 1, 1, 1, 0, 0, "2381.1 x 1683.78 pts (A1)"},
      {"custom 300 x 200 mm", 10, 0, 2, 1, 1, 1, 0, 0, "850.394 x 566.929 pts"},
      {"ratio 10 units to the inch", 1, 0, 1, 2, 10, 1, 0, 0, "756 x 576 pts"},
      {"ratio 1 unit to 5 mm, portrait", 6, 1, 2, 2, 1, 5, 0, 0, "595.276 x 841.89 pts (A4)"},
      {"origin shifted, inches", 1, 0, 1, 2, 10, 1, -1.5, -0.5, "756 x 576 pts"},
      {"origin shifted, millimetres, portrait", 7, 1, 2, 2, 1, 4, -20, -30, "841.89 x 1190.55 pts (A3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing::PlotSettings settings;
    settings.paper_size = c.paper;
    settings.orientation = c.orientation;
    settings.units = c.units;
    settings.scale_type = c.scale_type;
    settings.drawing_units = c.drawing_units;
    settings.plotted_units = c.plotted_units;
    settings.origin_x = c.origin_x;
    settings.origin_y = c.origin_y;
    settings.custom_width = 300;
    settings.custom_height = 200;
    ASSERT_TRUE(write_page_setup_file(scratch_ / "CASE.PSC", settings));
    ASSERT_EQ(run("--plot CASE.PLT --psc CASE.PSC"), 0) << scratch_.read("err.txt");
    ASSERT_EQ(run("--pdf CASE.pdf --psc CASE.PSC"), 0) << scratch_.read("err.txt");
    EXPECT_EQ(info("CASE.pdf", "Page size"), c.page_size);
    EXPECT_EQ(info("CASE.pdf", "Pages"), "1");

    const std::vector<Segment> plotted = hpgl_segments(scratch_.read("CASE.PLT"));
    ASSERT_GT(plotted.size(), 20u);
    const double width_pt = std::strtod(c.page_size.c_str(), nullptr);
    const double height_pt = std::strtod(c.page_size.substr(c.page_size.find(" x ") + 3).c_str(), nullptr);
    std::vector<Segment> on_sheet = pdf_segments(content("CASE.pdf"), height_pt);
    // The sheet back to plotter coordinates: a portrait sheet holds the
    // drawing turned a quarter anticlockwise.
    if (c.orientation == 1) {
      for (Segment& s : on_sheet) {
        for (Point* p : {&s.from, &s.to}) *p = {p->y, width_pt * kPlotterUnitsPerPoint - p->x};
      }
    }
    // HP-GL's coordinates are whole plotter units, truncated; pdfinfo's
    // page size is rounded. (Every case keeps the drawing on the sheet:
    // cairo leaves out strokes that miss the page.)
    std::string miss;
    EXPECT_TRUE(same_segments(plotted, on_sheet, 1.1, miss)) << miss;
  }
}

TEST_F(DwgInfoPdf, PageIsThePngOfTheSameViewAtTheSameScale) {
  write("PLAN.DWG", testing::plan_drawing());
  // Paper A at 80 dots per inch: 840 x 640 dots; --png of that size shows
  // the same view. Hairline pens, so that only the places of the ink count.
  ASSERT_EQ(run("--pdf PLAN.pdf --view SHEET --fill --pen-widths 0,0,0,0,0,0,0,0", "PLAN.DWG"), 0)
      << scratch_.read("err.txt");
  ASSERT_EQ(run("--png PLAN.png --view SHEET --size 840x640 --fill", "PLAN.DWG"), 0) << scratch_.read("err.txt");
  ASSERT_EQ(shell("pdftoppm -r 80 -gray -aa no -aaVector no -singlefile PLAN.pdf page"), 0);
  const Picture page = read_netpbm(scratch_ / "page.pgm");
  ASSERT_EQ(page.width, 840);
  ASSERT_EQ(page.height, 640);
  std::string error;
  const std::optional<gfx::IndexedImage> png = gfx::read_png(scratch_ / "PLAN.png", error);
  ASSERT_TRUE(png) << error;
  Mask paper{page.width, page.height, std::vector<bool>(page.bytes.size())};
  for (std::size_t i = 0; i < page.bytes.size(); ++i) paper.ink[i] = page.bytes[i] < 250;
  Mask screen{png->width, png->height, std::vector<bool>(png->pixels.size())};
  for (std::size_t i = 0; i < png->pixels.size(); ++i) screen.ink[i] = png->pixels[i] != 0;
  const double paper_on_screen = coverage(paper, screen, 2);
  const double screen_on_paper = coverage(screen, paper, 2);
  RecordProperty("paper_on_screen", std::to_string(paper_on_screen));
  RecordProperty("screen_on_paper", std::to_string(screen_on_paper));
  EXPECT_GE(paper_on_screen, 0.99);
  EXPECT_GE(screen_on_paper, 0.99);
  // Arcs and circles are curves, not many short lines.
  const std::string pdf = content("PLAN.pdf");
  std::size_t curves = 0;
  for (std::size_t at = pdf.find(" c\n"); at != std::string::npos; at = pdf.find(" c\n", at + 1)) ++curves;
  for (std::size_t at = pdf.find(" c "); at != std::string::npos; at = pdf.find(" c ", at + 1)) ++curves;
  EXPECT_GE(curves, 5u * 4u + 1u);
}

TEST_F(DwgInfoPdf, PensTakeTheScreensColoursTheirWidthsOrBlack) {
  write("PLAN.DWG", testing::plan_drawing());
  ASSERT_EQ(run("--pdf COLOUR.pdf", "PLAN.DWG"), 0) << scratch_.read("err.txt");
  ASSERT_EQ(run("--pdf MONO.pdf --mono", "PLAN.DWG"), 0) << scratch_.read("err.txt");
  ASSERT_EQ(run("--pdf WIDE.pdf --pen-widths 1", "PLAN.DWG"), 0) << scratch_.read("err.txt");
  auto picture = [&](const std::string& name) {
    EXPECT_EQ(shell("pdftoppm -r 80 -singlefile " + name + ".pdf " + name), 0);
    return read_netpbm(scratch_ / (name + ".ppm"));
  };
  auto colours = [](const Picture& p) {
    std::size_t reddish = 0;
    std::size_t ink = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const unsigned char* c = p.at(x, y);
        if (c[0] < 200 || c[1] < 200 || c[2] < 200) ++ink;
        if (c[0] > 200 && c[1] < 150 && c[2] < 150) ++reddish;
      }
    }
    return std::pair{reddish, ink};
  };
  const auto [colour_red, colour_ink] = colours(picture("COLOUR"));
  const auto [mono_red, mono_ink] = colours(picture("MONO"));
  const auto [wide_red, wide_ink] = colours(picture("WIDE"));
  // Colour 1 is the screen's light red; monochrome has no red at all.
  EXPECT_GT(colour_red, 500u);
  EXPECT_EQ(mono_red, 0u);
  EXPECT_GT(mono_ink, colour_ink / 2);
  // Pen 1 (every colour's pen by default) at 1 mm against 0.25 mm.
  EXPECT_GT(wide_ink, 2 * colour_ink);
}

// Colours that alternate entity by entity go out as one stroke each, pen by
// pen as the plot draws them (pen 1 first), each colour's fills before its
// lines: not one stroke an entity.
TEST_F(DwgInfoPdf, ThePageIsDrawnPenByPenInFewStrokes) {
  dwg::Drawing d = dwg::new_drawing();
  dwg::EntityListBuilder b(d.entities);
  for (int i = 0; i < 200; ++i) {
    b.style.colour = i % 2 == 0 ? 1 : 5;
    b.line({i * 1.0, 0, 0}, {i * 1.0 + 0.5, 10, 0});
  }
  b.style.colour = 1;
  b.solid({{{0, 20}, {10, 20}, {0, 30}, {10, 30}}});
  dwg::fit_header_to_entities(d);
  write("STRIPES.DWG", d);
  drawing::PlotSettings settings;
  settings.pens[static_cast<std::size_t>(drawing::pen_table_row(1))].pen = 2;
  settings.pens[static_cast<std::size_t>(drawing::pen_table_row(5))].pen = 1;
  ASSERT_TRUE(write_page_setup_file(scratch_ / "PENS.PSC", settings));
  ASSERT_EQ(run("--pdf STRIPES.pdf --psc PENS.PSC --fill", "STRIPES.DWG"), 0) << scratch_.read("err.txt");
  const std::string pdf = content("STRIPES.pdf");
  const std::size_t start = pdf.find("stream\n");
  ASSERT_NE(start, std::string::npos);
  std::stringstream words(pdf.substr(start + 7, pdf.find("endstream") - start - 7));
  // Every line is there, in two strokes, and the fill.
  std::size_t lines = 0;
  std::vector<std::string> painted;
  std::string word;
  std::string colour;
  std::vector<std::string> numbers;
  while (words >> word) {
    if (word == "RG" && numbers.size() >= 3) {
      colour = numbers[numbers.size() - 3] + " " + numbers[numbers.size() - 2] + " " + numbers.back();
    }
    if (word == "S" || word == "B" || word == "f") painted.push_back(word + " " + colour);
    if (word == "l") ++lines;
    const bool number = !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.');
    if (number) {
      numbers.push_back(word);
    } else {
      numbers.clear();
    }
  }
  EXPECT_EQ(lines, 200u);
  ASSERT_EQ(painted.size(), 3u) << ::testing::PrintToString(painted);
  // Colour 5 (blue, pen 1), then colour 1 (light red, pen 2): its fill, then its lines.
  EXPECT_EQ(painted[0].substr(0, 2), "S ");
  EXPECT_EQ(painted[1].substr(0, 2), "B ");
  EXPECT_EQ(painted[2].substr(0, 2), "S ");
  EXPECT_NE(painted[0].substr(2), painted[1].substr(2));
  EXPECT_EQ(painted[1].substr(2), painted[2].substr(2));
  EXPECT_EQ(painted[2].substr(2), "0.988235 0.329412 0.329412");
}

TEST_F(DwgInfoPdf, DocumentSaysWhatItIs) {
  ASSERT_EQ(run("--pdf SITE.pdf"), 0) << scratch_.read("err.txt");
  EXPECT_EQ(info("SITE.pdf", "Title"), "SITE");
  EXPECT_EQ(info("SITE.pdf", "Creator"), "Tessary");
  EXPECT_FALSE(info("SITE.pdf", "CreationDate").empty());
  // A drawing with nothing in it is an empty page.
  write("EMPTY.DWG", dwg::new_drawing());
  ASSERT_EQ(run("--pdf EMPTY.pdf", "EMPTY.DWG"), 0) << scratch_.read("err.txt");
  EXPECT_EQ(info("EMPTY.pdf", "Pages"), "1");
  EXPECT_EQ(info("EMPTY.pdf", "Page size"), "756 x 576 pts");
  ASSERT_EQ(shell("pdftoppm -r 20 -gray -singlefile EMPTY.pdf empty"), 0);
  const Picture empty = read_netpbm(scratch_ / "empty.pgm");
  ASSERT_GT(empty.width, 0);
  for (unsigned char grey : empty.bytes) ASSERT_EQ(grey, 255);
}

TEST_F(DwgInfoPdf, BadInputIsRefusedOrTakesTheDefaultSetup) {
  scratch_.write("SHORT.PSC", "too short");
  drawing::PlotSettings damaged;
  damaged.units = 7;
  damaged.paper_size = 7;
  ASSERT_TRUE(write_page_setup_file(scratch_ / "DAMAGED.PSC", damaged));
  struct Case {
    std::string arguments;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {"--pdf OUT.pdf --psc SHORT.PSC", 0, "warning: SHORT.PSC is shorter than a page setup"},
      {"--pdf OUT.pdf --psc DAMAGED.PSC", 0, "warning: DAMAGED.PSC does not hold a page setup"},
      {"--pdf OUT.pdf --psc NONE.PSC", 2, "NONE.PSC is not a page setup file that can be read"},
      {"--pdf OUT.pdf --pen-widths 0.3,x", 2, "bad --pen-widths"},
      {"--pdf OUT.pdf --pen-widths -0.1", 2, "bad --pen-widths"},
      {"--pdf OUT.pdf --pen-widths 1,1,1,1,1,1,1,1,1", 2, "bad --pen-widths"},
      {"--pdf OUT.pdf --pen-widths 1,,2", 2, "bad --pen-widths"},
      {"--png OUT.png --mono", 2, "--pen-widths and --mono need --pdf"},
      {"--pdf OUT.pdf --plot OUT.PLT", 2, "--png, --plot and --pdf cannot be given together"},
      {"--pdf NODIR/OUT.pdf", 2, "cannot create a file in NODIR"},
      {"--pdf SITE.DWG", 2, "SITE.DWG is the drawing itself"},
      {"--pdf OUT.pdf --view NOSUCH", 2, "no view named NOSUCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::error_code ignored;
    fs::remove(scratch_ / "OUT.pdf", ignored);
    EXPECT_EQ(run(c.arguments), c.status);
    EXPECT_NE(scratch_.read("err.txt").find(c.error), std::string::npos) << scratch_.read("err.txt");
    if (c.status == 0) {
      EXPECT_EQ(info("OUT.pdf", "Page size"), "756 x 576 pts");  // the default setup's paper A
    } else {
      EXPECT_FALSE(fs::exists(scratch_ / "OUT.pdf"));
    }
  }
  // Nothing half-written is left beside an output that could not be made.
  for (const std::string& name : scratch_.names()) EXPECT_EQ(name.find(".pdf."), std::string::npos) << name;
  EXPECT_GT(fs::file_size(scratch_ / "SITE.DWG"), 0u);
}

TEST_F(DwgInfoPdf, AnUnwritableDirectoryLeavesTheOldFile) {
  ASSERT_EQ(run("--pdf OLD.pdf"), 0);
  const std::string old = scratch_.read("OLD.pdf");
  fs::permissions(scratch_.path(), fs::perms::owner_write, fs::perm_options::remove);
  const int status = run("--pdf OLD.pdf --mono");
  fs::permissions(scratch_.path(), fs::perms::owner_write, fs::perm_options::add);
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  EXPECT_EQ(status, 2);
  EXPECT_EQ(scratch_.read("OLD.pdf"), old);
}

}  // namespace
}  // namespace tessary::plot
