// Interoperability: Debian's ezdxf loads every DXF we write, its audit
// finds no fault, and it counts the entities we wrote, type by type. The
// generated drawings and every sample drawing are checked in one run of
// the checker script.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dxf_writer.h"
#include "view/display_module/dwg/entity_names.h"
#include "view/display_module/dwg_fixtures.h"
#include "view/display_module/dxf_model_reader.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;

fs::path source_directory() {
  const char* source = std::getenv("TESSARY_SOURCE_DIR");
  return fs::path(source ? source : TESSARY_SOURCE_DIR);
}

// Debian's python3-ezdxf lives beside Debian's interpreter.
std::string python_with_ezdxf() {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1";
    const int status = std::system(probe.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return python;
  }
  return {};
}

std::map<std::string, std::size_t> our_counts(const Drawing& drawing) {
  const Drawing written = testing::as_dxf_holds_it(drawing);
  std::map<std::string, std::size_t> counts = count_entities_by_type(written.entities);
  for (const Block& block : written.blocks)
    for (const auto& [type, count] : count_entities_by_type(block.entities)) counts[type] += count;
  return counts;
}

std::string counts_text(const std::map<std::string, std::size_t>& counts) {
  std::string text;
  for (const auto& [type, count] : counts) text += "\t" + type + "=" + std::to_string(count);
  return text;
}

TEST(DxfInteroperability, EzdxfLoadsAuditsAndCountsEveryDxfWeWrite) {
  const std::string python = python_with_ezdxf();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/packages.txt lists it)";
  const fs::path directory =
      fs::temp_directory_path() / ("tessary-dxf-ezdxf-" + std::to_string(::getpid()));
  fs::remove_all(directory);
  fs::create_directories(directory);

  std::map<std::string, std::string> expected;  // file -> its line without the path
  auto convert = [&](const Drawing& drawing, const std::string& name) {
    const fs::path path = directory / (std::to_string(expected.size()) + ".dxf");
    std::string error;
    ASSERT_TRUE(write_dxf_file(drawing, path, error)) << error;
    expected[path.string()] = "errors=0\tfixes=0" + counts_text(our_counts(drawing)) + "\t(" + name + ")";
  };
  for (const auto& generated : testing::generated_drawings()) convert(generated.make(), generated.name);
  const fs::path samples = source_directory() / ".." / "shared" / "samples" / "dwg";
  if (fs::is_directory(samples))
    for (const auto& entry : fs::recursive_directory_iterator(samples)) {
      const ReadResult result = read_drawing_file(entry.path());
      if (result.ok()) convert(*result.drawing, entry.path().string());
    }

  std::string command = python + " " + (source_directory() / "tests/view/display_module/dxf_ezdxf_check.py").string();
  for (const auto& [path, line] : expected) command += " '" + path + "'";
  const fs::path report = directory / "report.txt";
  command += " >'" + report.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();

  std::map<std::string, std::string> found;
  std::string line;
  while (std::getline(text, line)) {
    if (line.rfind("#\t", 0) == 0) {
      ADD_FAILURE() << "ezdxf: " << line.substr(2);
      continue;
    }
    const auto tab = line.find('\t');
    if (tab != std::string::npos) found[line.substr(0, tab)] = line.substr(tab + 1);
  }
  for (const auto& [path, want] : expected) {
    const std::string name = want.substr(want.rfind('\t') + 1);
    EXPECT_EQ(found[path], want.substr(0, want.rfind('\t'))) << name;
  }
  fs::remove_all(directory);
}

// Accented names and texts keep their bytes, and $DWGCODEPAGE lets a
// reader decode them: ezdxf gives back the same characters.
TEST(DxfInteroperability, EzdxfDecodesAccentedNamesInTheDrawingsCodePage) {
  const std::string python = python_with_ezdxf();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/packages.txt lists it)";
  Drawing drawing = new_drawing();
  drawing.header.code_page = 30;  // Windows 1252
  EntityListBuilder b(drawing.entities);
  b.style.layer = add_layer(drawing, "CAF\xC9", 3);
  b.text({0, 0}, 1, "Stra\xDF" "e \xE0 d\xE9j\xE0");
  const fs::path path = fs::temp_directory_path() / ("tessary-dxf-accents-" + std::to_string(::getpid()) + ".dxf");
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
  fs::remove(path);
  fs::remove(report);
}

}  // namespace
}  // namespace tessary::dwg
