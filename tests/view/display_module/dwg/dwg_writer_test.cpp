// The written file is laid out as the CAD program lays out a Release 11
// drawing: marks around every part, checksums, the aux header.
#include <gtest/gtest.h>

#include <cstring>

#include "view/display_module/dwg/dwg_bytes.h"
#include "view/display_module/dwg/dwg_fixtures.h"
#include "view/display_module/dwg/dwg_layout.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::dwg {
namespace {

class WrittenFile : public ::testing::Test {
 protected:
  void SetUp() override { bytes_ = write_drawing(testing::every_feature_drawing()); }

  std::uint16_t u16(std::size_t offset) const {
    ByteReader r(bytes_);
    r.seek(offset);
    return r.u16();
  }
  std::uint32_t u32(std::size_t offset) const {
    ByteReader r(bytes_);
    r.seek(offset);
    return r.u32();
  }
  bool mark_at(std::size_t offset, const Mark& mark) const {
    return offset + mark.size() <= bytes_.size() && std::memcmp(bytes_.data() + offset, mark.data(), mark.size()) == 0;
  }
  std::vector<std::uint8_t> bytes_;
};

TEST_F(WrittenFile, FileHeaderNamesReleaseElevenAndItsParts) {
  EXPECT_EQ(std::string(bytes_.begin(), bytes_.begin() + 6), "AC1009");
  EXPECT_EQ(bytes_[0x0C], 1);
  EXPECT_EQ(u16(0x0D), 3);
  EXPECT_EQ(u16(0x0F), 5);
  EXPECT_EQ(u16(0x11), 205);
  EXPECT_EQ(u32(0x14), 0x6BDu + 18) << "entities follow the variables, their checksum and the mark";
  EXPECT_EQ(u32(0x20) >> 24, 0x40u);
  EXPECT_EQ(u32(0x28) >> 24, 0x80u);
  EXPECT_EQ(u32(0x28) & 0xFFFFFF, 0u) << "no extra section";
  EXPECT_EQ(u16(0x6BD), dwg_crc(std::span<const std::uint8_t>(bytes_).first(0x6BD)));
}

TEST_F(WrittenFile, EveryPartIsFramedByItsMarks) {
  const std::uint32_t entities_start = u32(0x14);
  const std::uint32_t entities_end = u32(0x18);
  EXPECT_TRUE(mark_at(entities_start - 16, opening_mark(MarkKind::entities)));
  EXPECT_TRUE(mark_at(entities_end, closing_mark(MarkKind::entities)));
  for (std::size_t table = 0; table < table_kind_count; ++table) {
    SCOPED_TRACE(table);
    const std::size_t directory = table_directory_offsets[table];
    const std::uint16_t size = u16(directory);
    const std::uint16_t count = u16(directory + 2);
    const std::uint32_t address = u32(directory + 6);
    EXPECT_EQ(size, ac1009_record_sizes[table]);
    const auto kind = table_mark(static_cast<TableKind>(table));
    EXPECT_TRUE(mark_at(address - 16, opening_mark(kind)));
    EXPECT_TRUE(mark_at(address + std::size_t{count} * size, closing_mark(kind)));
    for (std::size_t record = 0; record < count; ++record) {
      const std::size_t at = address + record * size;
      EXPECT_EQ(u16(at + size - 2), dwg_crc(std::span<const std::uint8_t>(bytes_).subspan(at, size - 2U)));
    }
  }
  const std::uint32_t blocks_start = u32(0x1C);
  const std::uint32_t blocks_size = u32(0x20) & 0xFFFFFF;
  EXPECT_TRUE(mark_at(blocks_start - 16, opening_mark(MarkKind::blocks)));
  EXPECT_TRUE(mark_at(blocks_start + blocks_size, closing_mark(MarkKind::blocks)));
  const std::uint32_t extras_start = u32(0x24);
  EXPECT_TRUE(mark_at(extras_start - 16, opening_mark(MarkKind::extras)));
  EXPECT_TRUE(mark_at(extras_start, closing_mark(MarkKind::extras)));
}

TEST_F(WrittenFile, EntityRecordsCarryTheirLengthsAndChecksums) {
  std::size_t at = u32(0x14);
  const std::size_t end = u32(0x18);
  int records = 0;
  while (at < end) {
    const std::uint16_t length = u16(at + 2);
    ASSERT_GE(length, 8);
    ASSERT_LE(at + length, end);
    EXPECT_EQ(u16(at + length - 2), dwg_crc(std::span<const std::uint8_t>(bytes_).subspan(at, length - 2U)));
    at += length;
    ++records;
  }
  EXPECT_EQ(at, end);
  EXPECT_GT(records, 15);
}

TEST_F(WrittenFile, AuxHeaderRepeatsTheFileHeader) {
  const std::size_t aux = u32(0x24) + 16;  // after the extra section's closing mark
  ASSERT_TRUE(mark_at(aux, opening_mark(MarkKind::aux_header)));
  const std::size_t body = aux + 16;
  EXPECT_EQ(u16(body), 16);
  EXPECT_EQ(u16(body + 2), 138);
  EXPECT_EQ(u32(body + 4), u32(0x14));
  EXPECT_EQ(u32(body + 8), u32(0x18));
  EXPECT_EQ(u32(body + 12), u32(0x1C));
  EXPECT_EQ(u32(body + 16), u32(0x24));
  EXPECT_EQ(u16(body + 30), 10);
  for (std::size_t table = 0; table < table_kind_count; ++table) {
    const std::size_t entry = body + 32 + table * 10;
    EXPECT_EQ(u16(entry), aux_table_numbers[table]);
    EXPECT_EQ(u16(entry + 2), u16(table_directory_offsets[table]));
    EXPECT_EQ(u16(entry + 4), u16(table_directory_offsets[table] + 2));
    EXPECT_EQ(u32(entry + 6), u32(table_directory_offsets[table] + 6));
  }
  const std::size_t crc_at = body + 32 + 100 + 4;
  EXPECT_EQ(u16(crc_at), dwg_crc(std::span<const std::uint8_t>(bytes_).subspan(body, crc_at - body)));
  EXPECT_TRUE(mark_at(crc_at + 2, closing_mark(MarkKind::aux_header)));
  EXPECT_EQ(crc_at + 2 + 16, bytes_.size());
}

TEST(Checksum, MatchesTheBitwiseDefinition) {
  // Reflected polynomial 0xA001, seed 0xC0C1, one bit at a time.
  auto bitwise = [](std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0xC0C1;
    for (std::uint8_t byte : data) {
      crc ^= byte;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
  };
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 100; ++i) data.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 25u, 31u, 32u, 33u, 63u, 100u})
    EXPECT_EQ(dwg_crc(std::span<const std::uint8_t>(data).first(length)), bitwise(std::span<const std::uint8_t>(data).first(length))) << length;
}

}  // namespace
}  // namespace tessary::dwg
