// Drawings large enough that the entity checksums are checked on a second
// thread: the warnings must be the ones, in the order, of checking inline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/display_module/drawing_builder.h"
#include "view/display_module/dwg_layout.h"
#include "view/display_module/dwg_reader.h"
#include "view/display_module/dwg_record_checksums.h"
#include "view/display_module/dwg_warnings.h"
#include "view/display_module/dwg_writer.h"

namespace tessary::dwg {
namespace {

constexpr std::size_t line_count = 12000;

struct LargeFile {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> records;  // file offsets of the entity records
};

LargeFile large_file() {
  Drawing drawing = new_drawing();
  EntityListBuilder builder(drawing.entities);
  for (std::size_t i = 0; i < line_count; ++i) {
    const double x = static_cast<double>(i);
    builder.line({x, 0, 0}, {x, 1, 2});
  }
  LargeFile file{write_drawing(drawing), {}};
  const auto& bytes = file.bytes;
  const std::size_t start = bytes[0x14] | (bytes[0x15] << 8) | (bytes[0x16] << 16) | (std::size_t{bytes[0x17]} << 24);
  const std::size_t end = bytes[0x18] | (bytes[0x19] << 8) | (bytes[0x1A] << 16) | (std::size_t{bytes[0x1B]} << 24);
  for (std::size_t position = start; position + 4 <= end;) {
    file.records.push_back(position);
    position += bytes[position + 2] | (bytes[position + 3] << 8);
  }
  return file;
}

std::size_t record_length(const LargeFile& file, std::size_t record) {
  const std::size_t at = file.records[record];
  return file.bytes[at + 2] | (file.bytes[at + 3] << 8);
}

void spoil_checksum(LargeFile& file, std::size_t record) {
  file.bytes[file.records[record] + record_length(file, record) - 1] ^= 0x5A;
}

std::string checksum_warning(const LargeFile& file, std::size_t record) {
  return "entity record at " + std::to_string(file.records[record]) + " fails its checksum";
}

TEST(LargeDrawing, IsLargeEnoughForTheChecksumThread) {
  const LargeFile file = large_file();
  ASSERT_EQ(file.records.size(), line_count);
  EXPECT_GE(file.records.back() - file.records.front(), checksum_thread_least_bytes);
  const ReadResult result = read_drawing(file.bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.drawing->entities.lines.size(), line_count);
  EXPECT_EQ(result.drawing->entities.lines.back().start.x, static_cast<double>(line_count - 1));
}

struct SpoiledCase {
  const char* name;
  std::vector<std::size_t> records;
};

class SpoiledChecksums : public ::testing::TestWithParam<SpoiledCase> {};

TEST_P(SpoiledChecksums, AreListedInRecordOrderAndKeepTheirRecords) {
  LargeFile file = large_file();
  for (const std::size_t record : GetParam().records) spoil_checksum(file, record);
  std::vector<std::string> expected;
  for (const std::size_t record : GetParam().records) add_warning(expected, checksum_warning(file, record));

  const ReadResult result = read_drawing(file.bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.warnings, expected);
  EXPECT_EQ(result.drawing->entities.lines.size(), line_count);

  const ReadResult unchecked = read_drawing(file.bytes, {.check_entity_checksums = false});
  EXPECT_TRUE(unchecked.warnings.empty());
}

std::vector<std::size_t> every(std::size_t step, std::size_t count) {
  std::vector<std::size_t> records;
  for (std::size_t i = 0; i < count; ++i) records.push_back(i * step);
  return records;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiledChecksums,
    ::testing::Values(SpoiledCase{"first", {0}}, SpoiledCase{"last", {line_count - 1}},
                      SpoiledCase{"neighbours", {5000, 5001, 5002}},
                      // More than can be listed: the first ones, then the mark.
                      SpoiledCase{"many", every(97, warning_limit + 30)},
                      SpoiledCase{"exactly_the_limit", every(211, warning_limit)}),
    [](const auto& info) { return std::string(info.param.name); });

// After a JUMP the reader leaves the helper's walk and checks the records
// it reaches itself; the records jumped over are not read at all.
TEST(LargeDrawing, RecordsReachedByAJumpAreCheckedToo) {
  LargeFile file = large_file();
  const std::size_t jump = 10;
  const std::size_t landing = 9000;
  const std::size_t at = file.records[jump];
  file.bytes[at] = 18;  // JUMP
  const std::uint32_t address = static_cast<std::uint32_t>(file.records[landing]) | (address_entity_section << 24);
  for (std::size_t i = 0; i < 4; ++i) file.bytes[at + 4 + i] = static_cast<std::uint8_t>(address >> (8 * i));
  const std::size_t length = record_length(file, jump);
  const std::uint16_t crc = dwg_crc(std::span<const std::uint8_t>(file.bytes).subspan(at, length - 2));
  file.bytes[at + length - 2] = static_cast<std::uint8_t>(crc);
  file.bytes[at + length - 1] = static_cast<std::uint8_t>(crc >> 8);
  spoil_checksum(file, 5);     // before the jump
  spoil_checksum(file, 20);    // jumped over
  spoil_checksum(file, 9500);  // after the landing

  const ReadResult result = read_drawing(file.bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.warnings, (std::vector<std::string>{checksum_warning(file, 5), checksum_warning(file, 9500)}));
  EXPECT_EQ(result.drawing->entities.lines.size(), jump + (line_count - landing));
}

}  // namespace
}  // namespace tessary::dwg
