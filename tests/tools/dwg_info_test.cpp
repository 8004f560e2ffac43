// dwg-info as a user runs it: listings of drawings, JSON, the entity list,
// refused files and bad command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/command_outcome.h"
#include "support/shared_samples.h"
#include "tools/da_ruve/demo_drawing_plans.h"
#include "shell/ui_toolkit/graphics/png_image.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::dwg_info {
namespace {

namespace fs = std::filesystem;

using test_support::Outcome;
std::string read_text(const fs::path& path) { return test_support::read_bytes(path); }

std::string quoted(const std::string& text) { return "'" + text + "'"; }

class DwgInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(TESSARY_BINARY_DIR) / "bin" / "dwg-info";
    if (!fs::exists(program_)) GTEST_SKIP() << program_ << " is not built";
    directory_ = scratch_.path();
  }

  Outcome run(const std::string& arguments) {
    const fs::path out = directory_ / "stdout.txt";
    const fs::path err = directory_ / "stderr.txt";
    const std::string command = quoted(program_.string()) + " " + arguments + " >" + quoted(out.string()) + " 2>" +
                                quoted(err.string());
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.output = read_text(out);
    outcome.errors = read_text(err);
    return outcome;
  }

  fs::path demo(dwg::DemoDrawing drawing, const char* name) {
    const fs::path path = directory_ / name;
    std::string error;
    EXPECT_TRUE(dwg::write_demo_drawing(drawing, path, error)) << error;
    return path;
  }

  fs::path program_;
  ::tessary::test_support::TempDirectory scratch_{"tessary-dwg-info"};
  fs::path directory_;
};

TEST_F(DwgInfoTest, ListsVersionHeaderTablesAndCounts) {
  const fs::path path = demo(dwg::DemoDrawing::floor_plan, "FLOORPLN.DWG");
  const Outcome outcome = run(quoted(path.string()));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const std::string& text = outcome.output;
  EXPECT_NE(text.find("Version: AC1009 (205 header variables)"), std::string::npos);
  EXPECT_NE(text.find("  EXTMIN "), std::string::npos);
  EXPECT_NE(text.find("  FURNITURE colour=8 off thawed linetype=CONTINUOUS"), std::string::npos);
  EXPECT_NE(text.find("  NOTES colour=2 on frozen"), std::string::npos);
  EXPECT_NE(text.find("  HIDDEN colour=6 on thawed linetype=DASHED"), std::string::npos);
  EXPECT_NE(text.find("  TITLE index="), std::string::npos);
  EXPECT_NE(text.find(" flags=0x02"), std::string::npos);
  EXPECT_NE(text.find("  ENTRY center="), std::string::npos);
  EXPECT_NE(text.find("  ROMANS font=\"romans\""), std::string::npos);
  EXPECT_NE(text.find("  DASHED \"__ __"), std::string::npos);
  EXPECT_NE(text.find("Entities in model space:\n"), std::string::npos);
  EXPECT_NE(text.find(":\n  ARC 1\n  LINE 1\n"), std::string::npos);
  EXPECT_NE(text.find("Entities in block DOOR (index "), std::string::npos);
  EXPECT_EQ(text.find("Entity list:"), std::string::npos) << "only with --entities";
}

TEST_F(DwgInfoTest, EntitiesOptionListsEveryEntityWithLayerColourAndPoints) {
  const fs::path path = demo(dwg::DemoDrawing::pump_house_section, "PUMPHSE.DWG");
  const Outcome outcome = run(quoted(path.string()) + " --entities");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("  LINE layer=0 colour=BYLAYER start=-3000,0,0 end=15000,0,0\n"), std::string::npos);
  EXPECT_NE(outcome.output.find("CIRCLE layer=0 colour=4 center=0,800,0 radius=450"), std::string::npos);
  EXPECT_NE(outcome.output.find("ATTRIB layer=TEXT"), std::string::npos);
}

TEST_F(DwgInfoTest, JsonHoldsTheSameTables) {
  const fs::path path = demo(dwg::DemoDrawing::site_sheet, "SITEPLAN.DWG");
  const Outcome outcome = run(quoted(path.string()) + " --json --entities");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const std::string& json = outcome.output;
  EXPECT_EQ(json.front(), '{');
  EXPECT_NE(json.find("\"version\": \"AC1009\""), std::string::npos);
  EXPECT_NE(json.find("\"TILEMODE\":0"), std::string::npos);
  EXPECT_NE(json.find("{\"name\":\"FURNITURE\",\"flags\":0,\"colour\":8,\"on\":false"), std::string::npos);
  EXPECT_NE(json.find("\"paper_space\": {"), std::string::npos);
  EXPECT_NE(json.find("\"VIEWPORT\":3"), std::string::npos);
  EXPECT_NE(json.find("\"type\":\"VIEWPORT\""), std::string::npos);
  // Balanced braces and brackets outside strings.
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
}

// Runs the strict JSON check (a real parser, every key once) over `files`.
void expect_valid_json(const std::vector<fs::path>& files) {
  if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not installed";
  std::string command = "python3 " + quoted((fs::path(TESSARY_SOURCE_DIR) / "tests/tools/json_check.py").string());
  for (const fs::path& file : files) command += " " + quoted(file.string());
  EXPECT_EQ(std::system(command.c_str()), 0) << "see the lines above";
}

TEST_F(DwgInfoTest, JsonOfOurOwnDrawingsParsesWithEveryKeyOnce) {
  std::vector<fs::path> drawings;
  for (const dwg::DemoDrawingInfo& info : dwg::demo_drawings()) {
    drawings.push_back(demo(info.drawing, std::string(info.file_name).c_str()));
  }
  // The reader's fuzz seeds are drawings of our writer too (every entity kind).
  for (const auto& entry : fs::directory_iterator(fs::path(TESSARY_SOURCE_DIR) / "tests/view/display_module/dwg/fuzz_seeds")) {
    drawings.push_back(entry.path());
  }
  std::vector<fs::path> listings;
  for (const fs::path& drawing : drawings) {
    SCOPED_TRACE(drawing.string());
    const Outcome outcome = run(quoted(drawing.string()) + " --json --entities");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    listings.push_back(directory_ / (drawing.filename().string() + ".json"));
    std::ofstream(listings.back()) << outcome.output;
  }
  expect_valid_json(listings);

  // The floor plan's dimensions name their "*D" blocks by table index, and
  // its polylines list their vertices as [x, y, z, bulge].
  const std::string json = read_text(listings.front());
  EXPECT_NE(json.find("\"block_entities\": [\n  {\"index\":"), std::string::npos);
  EXPECT_NE(json.find(",\"name\":\"*D\",\"entities\":["), std::string::npos);
  const std::size_t dimension = json.find("{\"type\":\"DIMENSION\"");
  ASSERT_NE(dimension, std::string::npos);
  const std::size_t index_at = json.find("\"block_index\":", dimension);
  ASSERT_NE(index_at, std::string::npos);
  const std::string index = json.substr(index_at + 14, json.find_first_of(",}", index_at) - index_at - 14);
  EXPECT_NE(json.find("{\"index\":" + index + ",\"name\":\"*D\",\"entities\":"), std::string::npos) << index;
  EXPECT_NE(json.find("\"vertices\":[["), std::string::npos);
  EXPECT_EQ(json.find("\"vertex\""), std::string::npos);
}

TEST_F(DwgInfoTest, JsonOfEverySampleParsesWithEveryKeyOnce) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  std::vector<fs::path> listings;
  for (const auto& entry : fs::recursive_directory_iterator(::tessary::test_support::shared_samples_directory())) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".dwg") continue;
    const Outcome outcome = run(quoted(entry.path().string()) + " --json --entities");
    if (outcome.status != 0) continue;  // refused files: RunsOnEverySampleAndListsItsTables
    listings.push_back(directory_ / (std::to_string(listings.size()) + ".json"));
    std::ofstream(listings.back()) << outcome.output;
  }
  EXPECT_GT(listings.size(), 300u);
  expect_valid_json(listings);
}

TEST_F(DwgInfoTest, RefusedFilesSayWhyBesideTheModuleText) {
  const fs::path drawing = demo(dwg::DemoDrawing::flange_detail, "WHOLE.DWG");
  const std::string whole = read_text(drawing);
  struct Case {
    const char* name;
    std::string content;
    const char* module_text;
    const char* reason;
  };
  const Case cases[] = {
      {"EMPTY.DWG", "", "Not A Displayable File Type", "(empty file)"},
      {"TEXT.DWG", "This is not a drawing at all.\n" + std::string(200, 'x'), "Not A Displayable File Type",
       "(not a drawing file (no version string))"},
      {"OLD.DWG", "AC1001" + std::string(200, '\0'), "Not A Displayable File Type",
       "(version AC1001 is not one of AC1002 to AC1009)"},
      {"R2.DWG", "AC2.10" + std::string(200, '\0'), "Not A Displayable File Type",
       "(version AC2.10 is not one of AC1002 to AC1009)"},
      {"CUT.DWG", whole.substr(0, 40), "Not A Displayable File Type", "(truncated at byte 40)"},
      {"SHORT.DWG", whole.substr(0, 400), "Not A Displayable File Type", "(truncated at byte 400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(directory_ / c.name, std::ios::binary) << c.content;
    const Outcome outcome = run(quoted((directory_ / c.name).string()));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find(c.module_text), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find(c.reason), std::string::npos) << outcome.errors;
  }
  const Outcome missing = run(quoted((directory_ / "NONE.DWG").string()));
  EXPECT_NE(missing.errors.find("Cannot Open File (no such file)"), std::string::npos) << missing.errors;
}

TEST_F(DwgInfoTest, HelpPrintsTheUsageAndSucceeds) {
  for (const char* option : {"--help", "-h", "A.DWG --help"}) {
    const Outcome outcome = run(option);
    EXPECT_EQ(outcome.status, 0) << option;
    EXPECT_NE(outcome.output.find("usage: dwg-info FILE"), std::string::npos) << option;
    EXPECT_EQ(outcome.errors, "") << option;
  }
  // Every output the command makes is named in the usage.
  const Outcome help = run("--help");
  for (const char* mode : {"--json", "--entities", "--png OUT.png", "--dxf OUT.dxf", "--plot OUT.PLT", "--pdf OUT.pdf",
                           "--pen-widths", "--mono", "--attributes"}) {
    EXPECT_NE(help.output.find(mode), std::string::npos) << mode;
  }
}

TEST_F(DwgInfoTest, PicturesFillAsTheDrawingsFillModeSaysUnlessTold) {
  // A solid square, drawn filled or as its outline: the pixel at its centre
  // tells which.
  auto drawing_with_fill_mode = [&](std::uint16_t fill_mode, const char* name) {
    dwg::Drawing drawing = dwg::new_drawing();
    dwg::EntityListBuilder(drawing.entities).solid({{{0, 0}, {10, 0}, {0, 10}, {10, 10}}});
    dwg::fit_header_to_entities(drawing);
    drawing.header.fill_mode = fill_mode;
    const fs::path path = directory_ / name;
    std::string error;
    EXPECT_TRUE(dwg::write_drawing_file(drawing, path, error)) << error;
    return path;
  };
  struct Case {
    std::uint16_t fill_mode;
    const char* option;
    bool filled;
  };
  const Case cases[] = {
      {1, "", true}, {0, "", false}, {1, "--no-fill", false}, {0, "--fill", true}, {1, "--fill --no-fill", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("FILLMODE ") + std::to_string(c.fill_mode) + " " + c.option);
    const fs::path drawing = drawing_with_fill_mode(c.fill_mode, "SOLID.DWG");
    const fs::path png = directory_ / "solid.png";
    const Outcome outcome =
        run(quoted(drawing.string()) + " --png " + quoted(png.string()) + " --size 101x101 " + c.option);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    std::string error;
    const auto image = gfx::read_png(png, error);
    ASSERT_TRUE(image.has_value()) << error;
    EXPECT_EQ(image->pixels[static_cast<std::size_t>(50 * image->width + 50)] != 0, c.filled);
  }
}

struct CommandLineCase {
  const char* arguments;
  const char* error;
};

TEST_F(DwgInfoTest, BadCommandLinesShowTheUsage) {
  const CommandLineCase cases[] = {
      {"", "no drawing given"},
      {"A.DWG --bogus", "unknown option --bogus"},
      {"A.DWG B.DWG", "more than one drawing"},
      {"A.DWG --size 640x480", "need --png"},
      {"A.DWG --png out.png --size 0x480", "bad --size"},
      {"A.DWG --png out.png --size 640", "bad --size"},
      {"A.DWG --png out.png --vpoint 1,2", "bad --vpoint"},
      {"A.DWG --png", "--png needs a value"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.arguments;
    EXPECT_NE(outcome.errors.find(c.error), std::string::npos) << c.arguments << ": " << outcome.errors;
    EXPECT_NE(outcome.errors.find("usage: dwg-info FILE"), std::string::npos) << c.arguments;
  }
}

TEST_F(DwgInfoTest, PngEitherWritesTheFileOrSaysItCannot) {
  const fs::path path = demo(dwg::DemoDrawing::flange_detail, "FLANGE.DWG");
  const fs::path png = directory_ / "flange.png";
  const Outcome outcome = run(quoted(path.string()) + " --png " + quoted(png.string()) + " --size 320x240 --vpoint 0,0,1");
  if (outcome.status == 0) {
    EXPECT_TRUE(fs::exists(png));
  } else {
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.errors.find("PNG output is not available in this build"), std::string::npos) << outcome.errors;
  }
}

TEST_F(DwgInfoTest, RunsOnEverySampleAndListsItsTables) {
  TESSARY_SKIP_WITHOUT_SAMPLES();
  int listed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(::tessary::test_support::shared_samples_directory())) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".dwg") continue;
    SCOPED_TRACE(entry.path().string());
    const auto model = dwg::read_drawing_file(entry.path());
    const Outcome outcome = run(quoted(entry.path().string()) + " --json");
    if (!model.ok()) {
      EXPECT_EQ(outcome.status, 1);
      EXPECT_NE(outcome.errors.find(model.error_text), std::string::npos);
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    ++listed;
    const auto& drawing = *model.drawing;
    for (const auto& layer : drawing.layers)
      if (!(layer.flags & dwg::table_flag_deleted))
        EXPECT_NE(outcome.output.find("{\"name\":\"" + layer.name + "\""), std::string::npos) << layer.name;
    for (const auto& block : drawing.blocks)
      if (!(block.flags & dwg::table_flag_deleted))
        EXPECT_NE(outcome.output.find(",\"name\":\"" + block.name + "\",\"flags\":" +
                                      std::to_string(block.flags)),
                  std::string::npos)
            << block.name;
    for (const auto& view : drawing.views)
      if (!(view.flags & dwg::table_flag_deleted))
        EXPECT_NE(outcome.output.find("{\"name\":\"" + view.name + "\""), std::string::npos) << view.name;
  }
  EXPECT_GT(listed, 300);
}

}  // namespace
}  // namespace tessary::dwg_info
