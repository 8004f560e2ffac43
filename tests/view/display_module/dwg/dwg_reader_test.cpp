// Refused files and damaged files: the reader's texts and its safety net.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/temp_directory.h"
#include "view/display_module/dwg/dwg_bytes.h"
#include "view/display_module/dwg/dwg_fixtures.h"
#include "view/display_module/dwg/dwg_layout.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_warnings.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> written(const Drawing& drawing) { return write_drawing(drawing); }

std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  ByteReader reader(bytes);
  reader.seek(offset);
  return reader.u32();
}

void put_u16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
void put_u32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Puts a correct checksum on the AC1009 record of `size` bytes at `offset`.
void fix_record_crc(std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t size) {
  put_u16(bytes, offset + size - 2, dwg_crc(std::span<const std::uint8_t>(bytes).subspan(offset, size - 2)));
}

bool has_warning(const ReadResult& result, const std::string& part) {
  for (const auto& warning : result.warnings)
    if (warning.find(part) != std::string::npos) return true;
  return false;
}

struct VersionCase {
  const char* version;
  bool readable;
};

class VersionStrings : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionStrings, OnlyTheFiveVersionsAreDisplayable) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  std::memcpy(bytes.data(), GetParam().version, 6);
  const ReadResult result = read_drawing(bytes);
  if (GetParam().readable) {
    EXPECT_TRUE(result.ok());
    return;
  }
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error, ReadError::not_displayable);
  EXPECT_EQ(result.error_text, "Not A Displayable File Type");
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionStrings,
                         ::testing::Values(VersionCase{"AC1009", true}, VersionCase{"AC1.40", false},
                                           VersionCase{"AC2.10", false}, VersionCase{"AC1001", false},
                                           VersionCase{"AC1007", false}, VersionCase{"AC1012", false},
                                           VersionCase{"AC1014", false}, VersionCase{"AC1015", false},
                                           VersionCase{"ac1009", false}, VersionCase{"MZ\x90\0\3\0", false}));

TEST(OpenDrawing, MissingFileCannotBeOpened) {
  const ReadResult result = read_drawing_file("/nonexistent/DRAWING.DWG");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error, ReadError::cannot_open);
  EXPECT_EQ(result.error_text, "Cannot Open File");
  EXPECT_EQ(error_box_title, "ERROR");
}

TEST(OpenDrawing, DirectoryCannotBeOpened) {
  const ReadResult result = read_drawing_file(fs::temp_directory_path());
  EXPECT_EQ(result.error_text, "Cannot Open File");
}

TEST(OpenDrawing, ReleaseElevenIsRefusedWhenNotAllowed) {
  const std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  EXPECT_TRUE(read_drawing(bytes, {.allow_release_11 = true}).ok());
  const ReadResult refused = read_drawing(bytes, {.allow_release_11 = false});
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text, "Not A Displayable File Type");
}

TEST(OpenDrawing, FileOnDiskReadsLikeMemory) {
  const ::tessary::test_support::TempDirectory scratch("tessary-dwg-reader");
  const fs::path path = scratch / "DRAWING.DWG";
  std::string error;
  ASSERT_TRUE(write_drawing_file(testing::every_feature_drawing(), path, error)) << error;
  const ReadResult result = read_drawing_file(path);
  fs::remove(path);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.drawing->blocks.size(), testing::every_feature_drawing().blocks.size());
}

TEST(OpenDrawing, EmptyAndTinyFilesAreNotDrawings) {
  for (std::size_t size : {0u, 3u, 6u, 0x5Du}) {
    std::vector<std::uint8_t> bytes(size, 0);
    if (size >= 6) std::memcpy(bytes.data(), "AC1009", 6);
    EXPECT_EQ(read_drawing(bytes).error_text, "Not A Displayable File Type") << size;
  }
}

// Every cut of a file reads without a crash: either refused or read with
// what survived.
TEST(DamagedDrawing, EveryTruncationIsHandled) {
  const std::vector<std::uint8_t> bytes = written(testing::every_feature_drawing());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const std::span<const std::uint8_t> cut(bytes.data(), size);
    const ReadResult result = read_drawing(cut);
    if (result.ok() && size < bytes.size() - 200) EXPECT_FALSE(result.warnings.empty()) << size;
  }
}

TEST(DamagedDrawing, BadRecordLengthStopsTheSectionWithAWarning) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  const std::uint32_t start = u32_at(bytes, 0x14);
  put_u16(bytes, start + 2, 0xFFFF);
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.drawing->entities.entities.empty());
  EXPECT_TRUE(has_warning(result, "bad length"));
}

TEST(DamagedDrawing, JumpLoopEnds) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  const std::uint32_t start = u32_at(bytes, 0x14);
  // The first record (a LINE) becomes a JUMP back to itself.
  bytes[start] = 18;
  put_u32(bytes, start + 4, start);
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(has_warning(result, "jumps to a bad place"));
}

TEST(DamagedDrawing, ChecksumMismatchIsReportedButTheRecordIsKept) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  const std::uint32_t start = u32_at(bytes, 0x14);
  bytes[start + 8] ^= 0x01;  // a byte of the LINE's start point
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(has_warning(result, "checksum"));
  EXPECT_EQ(result.drawing->entities.entities.size(), testing::plain_entities_drawing().entities.entities.size());
}

TEST(DamagedDrawing, HugeTableCountIsCutToTheFile) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  put_u16(bytes, 0x36 + 2, 0xFFFF);  // LAYER record count
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(has_warning(result, "cut short"));
  EXPECT_LT(result.drawing->layers.size(), bytes.size() / 41 + 1);
}

TEST(DamagedDrawing, TinyRecordSizeIsRefused) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  put_u16(bytes, 0x36, 1);  // LAYER record size
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.drawing->layers.empty());
  EXPECT_TRUE(has_warning(result, "bad directory"));
}

TEST(DamagedDrawing, BlockAddressOutsideTheBlockSectionLeavesTheBlockUndefined) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  const std::uint32_t block_table = u32_at(bytes, 0x2C + 6);
  put_u32(bytes, block_table + 35, 0x40FFFFF0u);
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.drawing->blocks.at(0).defined);
  EXPECT_TRUE(has_warning(result, "has no definition"));
}

TEST(DamagedDrawing, BlockRecordsSharingOneDefinitionCannotMultiplyTheWork) {
  Drawing drawing = new_drawing();
  const std::int16_t big = add_block(drawing, "BIG");
  EntityListBuilder lines(drawing.blocks[static_cast<std::size_t>(big)].entities);
  for (int i = 0; i < 500; ++i) lines.line({0, double(i), 0}, {1, double(i), 0});
  for (int i = 0; i < 2000; ++i) add_block(drawing, "B" + std::to_string(i));
  std::vector<std::uint8_t> bytes = written(drawing);
  const std::uint32_t block_table = u32_at(bytes, 0x2C + 6);
  const std::uint32_t first_address = u32_at(bytes, block_table + 35);
  for (std::size_t i = 1; i < drawing.blocks.size(); ++i) {
    put_u32(bytes, block_table + i * 45 + 35, first_address);
    fix_record_crc(bytes, block_table + i * 45, 45);
  }
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  std::size_t entities = 0;
  for (const Block& block : result.drawing->blocks) entities += block.entities.entities.size();
  EXPECT_LT(entities, 20000u);
  EXPECT_TRUE(has_warning(result, "more than twice"));
  EXPECT_LE(result.warnings.size(), warning_limit + 1);
}

TEST(DamagedDrawing, SectionsPastTheEndAreClamped) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  put_u32(bytes, 0x18, 0x7FFFFFFF);  // entity section end
  put_u32(bytes, 0x20, 0x40FFFFFF);  // block section size
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(has_warning(result, "past the end"));
}

TEST(DamagedDrawing, EntityStartBeforeTheHeaderIsRefused) {
  std::vector<std::uint8_t> bytes = written(testing::plain_entities_drawing());
  put_u32(bytes, 0x14, 0x10);
  EXPECT_EQ(read_drawing(bytes).error_text, "Not A Displayable File Type");
}

}  // namespace
}  // namespace tessary::dwg
