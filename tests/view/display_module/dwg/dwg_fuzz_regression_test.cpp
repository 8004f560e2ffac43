// Inputs kept from fuzzing: the seeds and any file that once broke the
// reader. Each must read (or be refused) without a crash, and what reads
// must survive writing and reading again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegression, KeptInputsReadWithoutCrashing) {
  const fs::path base = fs::path(TESSARY_SOURCE_DIR) / "tests" / "view" / "display_module" / "dwg";
  int files = 0;
  for (const char* folder : {"fuzz_seeds", "fuzz_crashers"}) {
    if (!fs::is_directory(base / folder)) continue;
    for (const auto& entry : fs::directory_iterator(base / folder)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream file(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      ++files;
      const ReadResult result = read_drawing(bytes);
      if (!result.ok()) {
        EXPECT_EQ(result.error_text, "Not A Displayable File Type");
        continue;
      }
      EXPECT_TRUE(read_drawing(write_drawing(*result.drawing)).ok());
    }
  }
  EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace tessary::dwg
