// dwg-info --dxf as a user runs it: every demo drawing converted and read
// back, standard output, refused drawings, unwritable outputs and bad
// command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/temp_directory.h"
#include "tools/da_ruve/demo_drawing_plans.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"
#include "view/display_module/dwg/dxf_writer.h"
#include "view/display_module/dwg/dwg_dxf_oracle.h"
#include "view/display_module/dwg/dxf_ezdxf_runner.h"
#include "view/display_module/dwg/dxf_model_compare.h"

namespace tessary::dwg_info {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class DwgInfoDxf : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(TESSARY_BINARY_DIR) / "bin" / "dwg-info";
    if (!fs::exists(program_)) GTEST_SKIP() << program_ << " is not built";
    temporary_ = std::make_unique<test_support::TempDirectory>("tessary-dwg-info-dxf");
    directory_ = temporary_->path();
  }

  // Runs dwg-info with `arguments`; its exit status, stdout and stderr.
  int run(const std::string& arguments, std::string& output, std::string& errors) {
    const fs::path out = directory_ / "stdout.txt";
    const fs::path err = directory_ / "stderr.txt";
    const std::string command =
        "'" + program_.string() + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    output = file_text(out);
    errors = file_text(err);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path program_;
  std::unique_ptr<test_support::TempDirectory> temporary_;
  fs::path directory_;
};

TEST_F(DwgInfoDxf, EveryDemoDrawingConvertsAndReadsBackAsTheDrawing) {
  for (const dwg::DemoDrawingInfo& demo : dwg::demo_drawings()) {
    SCOPED_TRACE(std::string(demo.file_name));
    const fs::path drawing_path = directory_ / demo.file_name;
    std::string error;
    ASSERT_TRUE(dwg::write_demo_drawing(demo.drawing, drawing_path, error)) << error;
    const fs::path dxf_path = directory_ / (std::string(demo.file_name) + ".DXF");
    std::string output;
    std::string errors;
    ASSERT_EQ(run("'" + drawing_path.string() + "' --dxf '" + dxf_path.string() + "'", output, errors), 0) << errors;
    EXPECT_TRUE(output.empty());
    EXPECT_TRUE(errors.empty()) << errors;
    const dwg::ReadResult read = dwg::read_drawing_file(drawing_path);
    ASSERT_TRUE(read.ok());
    dwg::testing::expect_dxf_holds(*read.drawing, file_text(dxf_path), std::string(demo.file_name));
  }
}

// What dwg-info writes of every demo drawing, ezdxf loads without a fault
// and counts as we wrote it.
TEST_F(DwgInfoDxf, EzdxfLoadsEveryConvertedDemoDrawing) {
  const std::string python = dwg::testing::python_with_ezdxf();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/packages.txt lists it)";
  std::vector<fs::path> files;
  std::vector<std::string> expected;
  for (const dwg::DemoDrawingInfo& demo : dwg::demo_drawings()) {
    const fs::path drawing_path = directory_ / demo.file_name;
    std::string error;
    ASSERT_TRUE(dwg::write_demo_drawing(demo.drawing, drawing_path, error)) << error;
    files.push_back(directory_ / (std::string(demo.file_name) + ".DXF"));
    std::string output;
    std::string errors;
    ASSERT_EQ(run("'" + drawing_path.string() + "' --dxf '" + files.back().string() + "'", output, errors), 0);
    expected.push_back(dwg::testing::expected_ezdxf_line(dwg::make_demo_drawing(demo.drawing)));
  }
  const dwg::testing::EzdxfReport report = dwg::testing::run_ezdxf_check(python, files);
  EXPECT_TRUE(report.ran) << report.output;
  for (const std::string& problem : report.problems) ADD_FAILURE() << "ezdxf: " << problem;
  for (std::size_t f = 0; f < files.size(); ++f) {
    const auto found = report.lines.find(files[f].string());
    EXPECT_EQ(found == report.lines.end() ? "no line" : found->second, expected[f]) << files[f];
  }
}

// A shape file of two shapes: 7 "SEVEN" and 131 "DIODE" (each a name and an
// empty definition).
std::string shape_file_bytes() {
  std::string bytes = "AutoCAD-86 shapes 1.0\r\n\x1A";
  auto u16 = [&bytes](unsigned value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
  };
  u16(7), u16(131), u16(2);
  u16(7), u16(7);    // "SEVEN", NUL, end
  u16(131), u16(7);  // "DIODE", NUL, end
  bytes += std::string("SEVEN\0\0", 7) + std::string("DIODE\0\0", 7);
  return bytes;
}

// The drawing keeps shape numbers; the DXF names the shapes from their shape
// file, found beside the drawing or in --fonts, else by number.
TEST_F(DwgInfoDxf, ShapesAreNamedFromTheirShapeFile) {
  dwg::Drawing drawing = dwg::new_drawing();
  const std::int16_t file = dwg::add_style(drawing, "", "es");
  drawing.styles[static_cast<std::size_t>(file)].flags = dwg::style_flag_shape_file;
  dwg::EntityListBuilder b(drawing.entities);
  for (const std::uint16_t number : {131, 7, 99}) {
    dwg::Shape shape;
    shape.number = number;
    shape.style = static_cast<std::uint8_t>(file);
    b.shape(shape);
  }
  const fs::path drawing_path = directory_ / "SHAPES.DWG";
  std::string error;
  ASSERT_TRUE(dwg::write_drawing_file(drawing, drawing_path, error)) << error;
  auto shape_names = [&](const std::string& extra) {
    std::string output;
    std::string errors;
    EXPECT_EQ(run("'" + drawing_path.string() + "' --dxf -" + extra, output, errors), 0) << errors;
    std::vector<std::string> names;
    const auto dxf = dwg::testing::parse_dxf(output);
    if (dxf)
      for (const auto& entity : dxf->entities) names.push_back(entity.text(2).value_or(""));
    return names;
  };
  EXPECT_EQ(shape_names(""), (std::vector<std::string>{"131", "7", "99"})) << "no shape file yet";
  const fs::path fonts = directory_ / "FONTS";
  fs::create_directories(fonts);
  std::ofstream(fonts / "ES.SHX", std::ios::binary) << shape_file_bytes();
  EXPECT_EQ(shape_names(" --fonts '" + fonts.string() + "'"), (std::vector<std::string>{"DIODE", "SEVEN", "99"}));
  fs::rename(fonts / "ES.SHX", directory_ / "es.shx");
  EXPECT_EQ(shape_names(""), (std::vector<std::string>{"DIODE", "SEVEN", "99"})) << "beside the drawing";
}

// A damaged drawing converts with what could be read; the damage is told
// on standard error.
TEST_F(DwgInfoDxf, DamageIsReportedAndTheRestConverted) {
  const fs::path drawing_path = directory_ / "DAMAGED.DWG";
  std::string error;
  ASSERT_TRUE(dwg::write_demo_drawing(dwg::DemoDrawing::flange_detail, drawing_path, error)) << error;
  std::string bytes = file_text(drawing_path);
  ASSERT_GT(bytes.size(), 0x20u);
  const std::size_t entities = static_cast<unsigned char>(bytes[0x14]) | (static_cast<unsigned char>(bytes[0x15]) << 8) |
                               (static_cast<unsigned char>(bytes[0x16]) << 16);
  ASSERT_LT(entities + 12, bytes.size());
  bytes[entities + 12] = static_cast<char>(bytes[entities + 12] ^ 0x5A);  // inside the first record's data
  std::ofstream(drawing_path, std::ios::binary) << bytes;
  const fs::path dxf_path = directory_ / "DAMAGED.DXF";
  std::string output;
  std::string errors;
  EXPECT_EQ(run("'" + drawing_path.string() + "' --dxf '" + dxf_path.string() + "'", output, errors), 0);
  EXPECT_NE(errors.find("fails its checksum"), std::string::npos) << errors;
  const auto dxf = dwg::testing::read_dxf(dxf_path);
  ASSERT_TRUE(dxf.has_value());
  EXPECT_FALSE(dxf->entities.empty());
}

TEST_F(DwgInfoDxf, DashWritesTheDxfToStandardOutput) {
  const fs::path drawing_path = directory_ / "FLANGE.DWG";
  std::string error;
  ASSERT_TRUE(dwg::write_demo_drawing(dwg::DemoDrawing::flange_detail, drawing_path, error)) << error;
  std::string output;
  std::string errors;
  ASSERT_EQ(run("'" + drawing_path.string() + "' --dxf -", output, errors), 0) << errors;
  const dwg::ReadResult read = dwg::read_drawing_file(drawing_path);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(output, dwg::write_dxf(*read.drawing));
  EXPECT_EQ(output.substr(output.size() - 8), "  0\nEOF\n");
}

TEST_F(DwgInfoDxf, RefusedDrawingsGiveTheReadersTextsAndWriteNothing) {
  const fs::path text_file = directory_ / "README.DWG";
  std::ofstream(text_file) << "This is not a drawing at all, only some text.\n" << std::string(200, 'x');
  struct Case {
    fs::path drawing;
    const char* text;
  };
  for (const Case& c : {Case{directory_ / "NONE.DWG", "Cannot Open File"},
                        Case{text_file, "Not A Displayable File Type"}}) {
    const fs::path dxf_path = directory_ / "OUT.DXF";
    std::string output;
    std::string errors;
    EXPECT_EQ(run("'" + c.drawing.string() + "' --dxf '" + dxf_path.string() + "'", output, errors), 1);
    EXPECT_NE(errors.find(c.text), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dxf_path));
  }
}

TEST_F(DwgInfoDxf, UnwritableOutputsAndBadCommandLinesFail) {
  const fs::path drawing_path = directory_ / "FLOORPLN.DWG";
  std::string error;
  ASSERT_TRUE(dwg::write_demo_drawing(dwg::DemoDrawing::floor_plan, drawing_path, error)) << error;
  const std::string drawing = "'" + drawing_path.string() + "'";
  struct Case {
    std::string arguments;
    const char* message;
  };
  const Case cases[] = {
      {drawing + " --dxf '" + (directory_ / "NO" / "OUT.DXF").string() + "'", "cannot write"},
      {drawing + " --dxf " + drawing, "the output would overwrite it"},
      {drawing + " --png " + drawing, "the output would overwrite it"},
      {drawing + " --plot " + drawing, "the output would overwrite it"},
      {drawing + " --dxf", "--dxf needs a value"},
      {drawing + " --dxf ''", "--dxf needs a file name or -"},
      {drawing + " --dxf - --png x.png", "cannot be combined"},
      {drawing + " --json --dxf -", "cannot be combined"},
  };
  for (const Case& c : cases) {
    std::string output;
    std::string errors;
    EXPECT_EQ(run(c.arguments, output, errors), 2) << c.arguments;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.arguments << ": " << errors;
    EXPECT_TRUE(output.empty()) << c.arguments;
  }
  EXPECT_TRUE(dwg::read_drawing_file(drawing_path).ok()) << "the drawing is still there";
}

}  // namespace
}  // namespace tessary::dwg_info
