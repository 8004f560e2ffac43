// da-ruve thumbnails as an office would run it: every record's drawing drawn
// into its wallet image beside it, existing ones kept, missing and unreadable
// drawings reported.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/temp_directory.h"
#include "tools/da_ruve_runner.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::da_ruve {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) { return read_bytes(path); }

int word_at(const std::string& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

class ThumbnailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(da_ruve_program())) << da_ruve_program() << " is not built";
    directory_ = scratch_.path();
    write("drawings.csv",
          "PROJECT,DWGNAME,LOOKUP,DWGPATH\n"
          "PUMPS,PS-100,Site plan,C:\\PLANS\\PUMPS\\\n"
          "DEPOT,DP-A10,Ground floor,@Project\n"
          "PUMPS,PS-200,Missing,C:\\PLANS\\PUMPS\n"
          "PUMPS,PS-300,Broken,C:\\PLANS\\PUMPS\n");
    write("projects.csv", "PROJECT,DRIVE,DESC1,DIR1,DESC2,DIR2\nPUMPS,C,,PLANS,,PUMPS\nDEPOT,C,,PLANS,,DEPOT\n");
    ASSERT_EQ(run("create office").status, 0);
    ASSERT_EQ(run("import office drawings.csv --projects projects.csv").status, 0);
    fs::create_directories(directory_ / "PLANS/PUMPS");
    fs::create_directories(directory_ / "PLANS/DEPOT");
    dwg::Drawing drawing = dwg::new_drawing();
    dwg::EntityListBuilder entities(drawing.entities);
    entities.line({0, 0, 0}, {100, 0, 0});
    entities.line({0, 0, 0}, {100, 60, 0});
    entities.circle({50, 30}, 20);
    dwg::fit_header_to_entities(drawing);
    std::string error;
    ASSERT_TRUE(dwg::write_drawing_file(drawing, directory_ / "PLANS/PUMPS/PS-100.DWG", error)) << error;
    ASSERT_TRUE(dwg::write_drawing_file(drawing, directory_ / "PLANS/DEPOT/DP-A10.DWG", error)) << error;
    write("PLANS/PUMPS/PS-300.DWG", "AC1009 but nothing more");
  }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(directory_ / name, std::ios::binary) << text;
  }

  Outcome run(const std::string& arguments) {
    return run_da_ruve(directory_, arguments, "TESSARY_DRIVES='C=" + directory_.string() + "'");
  }

  ::tessary::test_support::TempDirectory scratch_{"tessary-thumbnails"};
  fs::path directory_;
};

TEST_F(ThumbnailsTest, EveryDrawingGetsItsWalletImageAndTheRestIsReported) {
  const Outcome first = run("thumbnails office");
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(first.output, "thumbnails: 2 written, 0 kept, 1 drawings missing, 1 unreadable\n");
  EXPECT_NE(first.errors.find("drawings missing:\n  C:\\PLANS\\PUMPS\\PS-200.DWG\n"), std::string::npos) << first.errors;
  EXPECT_NE(first.errors.find("drawings unreadable:\n  C:\\PLANS\\PUMPS\\PS-300.DWG: "), std::string::npos)
      << first.errors;
  // The missing ones name the drive map their DOS paths went through.
  EXPECT_NE(first.errors.find("(looked up through the drive map C=" + directory_.string() + " from TESSARY_DRIVES)"),
            std::string::npos)
      << first.errors;

  for (const char* file : {"PLANS/PUMPS/PS-100.FV0", "PLANS/DEPOT/DP-A10.FV0"}) {
    const std::string bytes = read(directory_ / file);
    ASSERT_GT(bytes.size(), 228u) << file;
    EXPECT_EQ(bytes.substr(0, 16), std::string("FastView V1.0  \0", 16)) << file;
    EXPECT_EQ(word_at(bytes, 104), 1);
    EXPECT_EQ(word_at(bytes, 106), 30);
    EXPECT_EQ(word_at(bytes, 108), 161);
    EXPECT_EQ(word_at(bytes, 110), 150);
    EXPECT_EQ(bytes[165], 4);
    EXPECT_EQ(word_at(bytes, 166), 21);
    // Something was drawn: an all-black image codes each plane line in two bytes.
    EXPECT_GT(bytes.size(), 228u + 121 * 4 * 2) << file;
  }
  EXPECT_FALSE(fs::exists(directory_ / "PLANS/PUMPS/PS-200.FV0"));
  EXPECT_FALSE(fs::exists(directory_ / "PLANS/PUMPS/PS-300.FV0"));
}

// Whole wallets are kept unless forced; a file that is no capture, or a
// capture torn half-way (a killed run's), is made again.
TEST_F(ThumbnailsTest, ExistingThumbnailsAreKeptUnlessForced) {
  const std::string wallet = "PLANS/PUMPS/PS-100.FV0";
  write(wallet, "not a capture");
  const Outcome first = run("thumbnails office");
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(first.output, "thumbnails: 2 written, 0 kept, 1 drawings missing, 1 unreadable\n");
  const std::string whole = read(directory_ / wallet);
  EXPECT_EQ(whole.substr(0, 15), "FastView V1.0  ");

  write(wallet, whole.substr(0, whole.size() / 2));
  const Outcome torn = run("thumbnails office");
  ASSERT_EQ(torn.status, 0) << torn.errors;
  EXPECT_EQ(torn.output, "thumbnails: 1 written, 1 kept, 1 drawings missing, 1 unreadable\n");
  EXPECT_EQ(read(directory_ / wallet), whole);

  const Outcome kept = run("thumbnails office");
  EXPECT_EQ(kept.output, "thumbnails: 0 written, 2 kept, 1 drawings missing, 1 unreadable\n");
  const Outcome forced = run("thumbnails office --force");
  ASSERT_EQ(forced.status, 0) << forced.errors;
  EXPECT_EQ(forced.output, "thumbnails: 2 written, 0 kept, 1 drawings missing, 1 unreadable\n");
  EXPECT_EQ(read(directory_ / wallet), whole);
}

TEST_F(ThumbnailsTest, BadArgumentsAndAMissingDatabase) {
  EXPECT_EQ(run("thumbnails").status, 2);
  EXPECT_EQ(run("thumbnails office --quick").status, 2);
  const Outcome missing = run("thumbnails nothing");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("da-ruve thumbnails: "), std::string::npos);
  EXPECT_EQ(run("thumbnails --help").status, 0);
}

}  // namespace
}  // namespace tessary::da_ruve
