// Reading a whole drawing file into memory, in parts on several threads
// when it is large.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_directory.h"
#include "view/display_module/dwg/dwg_file_bytes.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = directory_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  ::tessary::test_support::TempDirectory scratch_{"tessary-dwg-file-bytes"};
  fs::path directory_ = scratch_.path();
};

// Sizes around the point where several threads share the reading, and
// ones that do not end on a page.
TEST_F(FileBytesTest, EveryByteArrivesInPlace) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4097}, std::size_t{8u << 20},
                                 std::size_t{(9u << 20) + 12345}}) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    const fs::path path = write("file" + std::to_string(size), bytes);
    FileBytes read;
    ASSERT_EQ(read_file_bytes(path, 64u << 20, read), FileReadStatus::ok) << size;
    ASSERT_EQ(read.size, size);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), read.data.get())) << size;
  }
}

TEST_F(FileBytesTest, WhatCannotBeReadIsSaid) {
  FileBytes read;
  EXPECT_EQ(read_file_bytes(directory_ / "missing", 1000, read), FileReadStatus::cannot_open);
  EXPECT_EQ(read_file_bytes(directory_, 1000, read), FileReadStatus::cannot_open);
  EXPECT_EQ(read_file_bytes(write("big", std::vector<std::uint8_t>(1001)), 1000, read), FileReadStatus::too_large);
  EXPECT_EQ(read_file_bytes(write("fits", std::vector<std::uint8_t>(1000)), 1000, read), FileReadStatus::ok);
  // A pipe with no writer: refused at once, not waited on.
  const fs::path pipe = directory_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(read_file_bytes(pipe, 1000, read), FileReadStatus::cannot_open);
}

}  // namespace
}  // namespace tessary::dwg
