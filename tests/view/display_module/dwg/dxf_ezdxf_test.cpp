// Interoperability: Debian's ezdxf loads every DXF we write, its audit
// finds no fault, and it counts the entities we wrote, type by type. The
// generated drawings and every sample drawing are checked in one run of
// the checker script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/shared_samples.h"
#include "support/temp_directory.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dxf_writer.h"
#include "view/display_module/dwg/dwg_dxf_oracle.h"
#include "view/display_module/dwg/dwg_fixtures.h"
#include "view/display_module/dwg/dxf_ezdxf_runner.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;

TEST(DxfInteroperability, EzdxfLoadsAuditsAndCountsEveryDxfWeWrite) {
  const std::string python = testing::python_with_ezdxf();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/packages.txt lists it)";
  const test_support::TempDirectory directory("tessary-dxf-ezdxf");

  std::vector<fs::path> files;
  std::vector<std::pair<std::string, std::string>> expected;  // name, line
  auto convert = [&](const Drawing& drawing, const std::string& name) {
    files.push_back(directory / (std::to_string(files.size()) + ".dxf"));
    std::string error;
    EXPECT_TRUE(write_dxf_file(drawing, files.back(), error)) << error;
    expected.emplace_back(name, testing::expected_ezdxf_line(drawing));
  };
  for (const auto& generated : testing::generated_drawings()) convert(generated.make(), generated.name);
  if (test_support::shared_samples_present())
    for (const auto& entry : fs::recursive_directory_iterator(test_support::shared_samples_directory())) {
      const ReadResult result = read_drawing_file(entry.path());
      if (result.ok()) convert(*result.drawing, entry.path().string());
    }

  const testing::EzdxfReport report = testing::run_ezdxf_check(python, files);
  EXPECT_TRUE(report.ran) << report.output;
  for (const std::string& problem : report.problems) ADD_FAILURE() << "ezdxf: " << problem;
  for (std::size_t f = 0; f < files.size(); ++f) {
    const auto found = report.lines.find(files[f].string());
    EXPECT_EQ(found == report.lines.end() ? "no line" : found->second, expected[f].second) << expected[f].first;
  }
}

// Accented names and texts keep their bytes, and $DWGCODEPAGE lets a
// reader decode them: ezdxf gives back the same characters.
TEST(DxfInteroperability, EzdxfDecodesAccentedNamesInTheDrawingsCodePage) {
  const std::string python = testing::python_with_ezdxf();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/packages.txt lists it)";
  Drawing drawing = new_drawing();
  drawing.header.code_page = 30;  // Windows 1252
  EntityListBuilder b(drawing.entities);
  b.style.layer = add_layer(drawing, "CAF\xC9", 3);
  b.text({0, 0}, 1, "Stra\xDF" "e \xE0 d\xE9j\xE0");
  const test_support::TempDirectory directory("tessary-dxf-accents");
  const fs::path path = directory / "ACCENTS.DXF";
  std::string error;
  ASSERT_TRUE(write_dxf_file(drawing, path, error)) << error;
  const fs::path report = path.string() + ".txt";
  const std::string command = python +
                              " -c 'import ezdxf, sys; d = ezdxf.readfile(sys.argv[1]); t = d.modelspace()[0]; "
                              "sys.stdout.buffer.write((t.dxf.layer + \"|\" + t.dxf.text).encode(\"utf-8\"))' '" +
                              path.string() + "' >'" + report.string() + "' 2>&1";
  std::system(command.c_str());
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "CAF\u00C9|Stra\u00DFe \u00E0 d\u00E9j\u00E0");
}

// A damaged drawing's table names that no Release 12 name may hold: the DXF
// writes them legal and unique, every reference follows, the renames are
// reported, and ezdxf loads and audits the file without a fault.
TEST(DxfInteroperability, TableNamesNoDxfCanHoldAreWrittenLegalAndReferencesFollow) {
  Drawing drawing = new_drawing();
  EntityListBuilder b(drawing.entities);
  const std::vector<std::string> bad_layers = {"A=B", "A`B", "A/B", "A*B", std::string("A\x01" "B"), "A_B"};
  for (const std::string& name : bad_layers) {
    b.style.layer = add_layer(drawing, name, 3);
    b.line({0, 0, 0}, {1, 1, 0});
  }
  b.style.layer = 0;
  TextData styled;
  styled.style = static_cast<std::uint8_t>(add_style(drawing, "ROM;ANS", "romans"));
  styled.height = 1;
  styled.value = "styled";
  b.text(styled);
  const std::int16_t door = add_block(drawing, "DO=OR");
  EntityListBuilder(drawing.blocks[static_cast<std::size_t>(door)].entities).line({0, 0, 0}, {1, 0, 0});
  Insert insert;
  insert.block = door;
  b.insert(insert);
  fit_header_to_entities(drawing);

  const std::vector<DxfRename> renames = dxf_renames(drawing);
  std::vector<std::string> written;
  for (const DxfRename& rename : renames) written.push_back(std::string(rename.table) + ":" + rename.written);
  EXPECT_EQ(written, (std::vector<std::string>{"LAYER:A_B_1", "LAYER:A_B_2", "LAYER:A_B_3", "LAYER:A_B_4",
                                               "LAYER:A_B_5", "STYLE:ROM_ANS", "BLOCK:DO_OR"}));

  const std::optional<testing::DxfDrawing> dxf = testing::parse_dxf(write_dxf(drawing));
  ASSERT_TRUE(dxf);
  std::vector<std::string> lines_on;
  for (const auto& entity : dxf->entities)
    if (entity.type == "LINE") lines_on.push_back(*entity.text(8));
  EXPECT_EQ(lines_on, (std::vector<std::string>{"A_B_1", "A_B_2", "A_B_3", "A_B_4", "A_B_5", "A_B"}));
  for (const auto& entity : dxf->entities) {
    if (entity.type == "TEXT") EXPECT_EQ(entity.text(7), "ROM_ANS");
    if (entity.type == "INSERT") EXPECT_EQ(entity.text(2), "DO_OR");
  }
  EXPECT_NE(std::find(dxf->block_names.begin(), dxf->block_names.end(), "DO_OR"), dxf->block_names.end());

  const std::string python = testing::python_with_ezdxf();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/packages.txt lists it)";
  const test_support::TempDirectory directory("tessary-dxf-names");
  const fs::path path = directory / "NAMES.DXF";
  std::string error;
  ASSERT_TRUE(write_dxf_file(drawing, path, error)) << error;
  const testing::EzdxfReport report = testing::run_ezdxf_check(python, {path});
  EXPECT_TRUE(report.ran) << report.output;
  for (const std::string& problem : report.problems) ADD_FAILURE() << "ezdxf: " << problem;
  const auto found = report.lines.find(path.string());
  EXPECT_EQ(found == report.lines.end() ? "no line" : found->second, testing::expected_ezdxf_line(drawing));
}

}  // namespace
}  // namespace tessary::dwg
