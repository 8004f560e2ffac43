#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/file_search.h"
#include "support/temp_directory.h"

namespace tessary::platform {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.write_file("c/Psc/a.psc", "first");
    temp_.write_file("c/Psc/LAYOUT.PSC", "second");
    temp_.write_file("c/Psc/notes.txt");
    temp_.write_file("c/Psc/toolongname.psc");
    temp_.make_directory("c/Psc/OLD.PSC");
    map_.set('C', temp_.path() / "c");
  }

  std::vector<std::string> found_names(std::string_view pattern, FindKind kind = FindKind::files) const {
    FileSearch search(paths_, pattern, kind);
    EXPECT_TRUE(search.ok()) << describe(search.error());
    std::vector<std::string> names;
    while (std::optional<FoundFile> found = search.next()) names.push_back(found->name);
    return names;
  }

  test_support::TempDirectory temp_;
  DriveMap map_;
  DosPaths paths_{DriveMap{}};
};

TEST_F(DosFilesTest, FindFirstListsMatchingFilesInNameOrder) {
  paths_ = DosPaths(map_, temp_.path() / "c", 'C');
  using Names = std::vector<std::string>;
  EXPECT_EQ(found_names("C:\\PSC\\*.PSC"), (Names{"LAYOUT.PSC", "a.psc"}));
  EXPECT_EQ(found_names("\\psc\\*.psc", FindKind::files_and_directories), (Names{"LAYOUT.PSC", "OLD.PSC", "a.psc"}));
  EXPECT_EQ(found_names("PSC\\A.PSC"), (Names{"a.psc"}));
  EXPECT_EQ(found_names("C:\\PSC\\*.PLT"), Names{});

  FileSearch search(paths_, "C:\\PSC\\LAYOUT.PSC");
  const std::optional<FoundFile> found = search.next();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->size_bytes, 6u);
  EXPECT_EQ(found->host_path, temp_.path() / "c/Psc/LAYOUT.PSC");
  EXPECT_FALSE(search.next());
}

TEST_F(DosFilesTest, FindFirstReportsAMissingDirectoryOrDrive) {
  paths_ = DosPaths(map_, temp_.path() / "c", 'C');
  EXPECT_EQ(FileSearch(paths_, "C:\\NOPE\\*.PSC").error(), PathError::not_found);
  EXPECT_EQ(FileSearch(paths_, "Q:\\*.PSC").error(), PathError::no_such_drive);
  EXPECT_EQ(FileSearch(paths_, "C:\\..\\*.*").error(), PathError::climbs_above_root);
}

TEST_F(DosFilesTest, ExistsDeleteAndRename) {
  paths_ = DosPaths(map_, temp_.path() / "c", 'C');
  EXPECT_TRUE(file_exists(paths_, "C:\\PSC\\A.PSC"));
  EXPECT_FALSE(file_exists(paths_, "C:\\PSC\\OLD.PSC"));  // a directory
  EXPECT_TRUE(directory_exists(paths_, "C:\\PSC\\OLD.PSC"));
  EXPECT_FALSE(file_exists(paths_, "E:\\A.PSC"));

  // Rename never replaces an existing file.
  EXPECT_EQ(rename_file(paths_, "C:\\PSC\\A.PSC", "C:\\PSC\\LAYOUT.PSC"), FileStatus::already_exists);
  EXPECT_EQ(read_file(temp_.path() / "c/Psc/LAYOUT.PSC"), "second");
  EXPECT_EQ(rename_file(paths_, "C:\\PSC\\A.PSC", "C:\\PSC\\B.PSC"), FileStatus::ok);
  EXPECT_EQ(read_file(temp_.path() / "c/Psc/B.PSC"), "first");
  EXPECT_EQ(rename_file(paths_, "C:\\PSC\\A.PSC", "C:\\PSC\\C.PSC"), FileStatus::not_found);
  EXPECT_EQ(rename_file(paths_, "C:\\PSC\\B.PSC", "C:\\NOPE\\C.PSC"), FileStatus::not_found);
  EXPECT_EQ(rename_file(paths_, "C:\\PSC\\B.PSC", "C:\\..\\C.PSC"), FileStatus::bad_path);

  EXPECT_EQ(delete_file(paths_, "C:\\PSC\\OLD.PSC"), FileStatus::access_denied);
  EXPECT_TRUE(fs::is_directory(temp_.path() / "c/Psc/OLD.PSC"));
  EXPECT_EQ(delete_file(paths_, "c:\\psc\\b.psc"), FileStatus::ok);
  EXPECT_FALSE(fs::exists(temp_.path() / "c/Psc/B.PSC"));
  EXPECT_EQ(delete_file(paths_, "C:\\PSC\\B.PSC"), FileStatus::not_found);
  EXPECT_EQ(delete_file(paths_, "E:\\B.PSC"), FileStatus::bad_path);
}

}  // namespace
}  // namespace tessary::platform
