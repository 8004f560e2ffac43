// Entity sections of thousands of records: every record read, failing
// checksums listed in record order, and each kind of damaged record
// stepped over with its warning while the records round it are kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_layout.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_warnings.h"
#include "view/display_module/dwg/dwg_writer.h"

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

TEST(LargeDrawing, EveryRecordIsRead) {
  const LargeFile file = large_file();
  ASSERT_EQ(file.records.size(), line_count);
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

// After a JUMP the records reached are checked as before; the records
// jumped over are not read at all.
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

// A mix of every kind of entity the entity section holds.
Drawing mixed_drawing() {
  Drawing drawing = new_drawing();
  add_layer(drawing, "WALLS", 1);
  const std::int16_t mark = add_block(drawing, "MARK");
  EntityListBuilder block(drawing.blocks[static_cast<std::size_t>(mark)].entities);
  block.circle({0, 0}, 1);
  EntityListBuilder b(drawing.entities);
  for (int i = 0; i < 2400; ++i) {
    const double x = i * 0.5;
    b.style = {};
    b.style.layer = static_cast<std::int16_t>(i % 2);
    if (i % 7 == 0) b.style.extrusion = Point3{0, 1, 0};
    if (i % 5 == 0) b.style.thickness = 2.0;
    switch (i % 12) {
      case 0: b.line({x, 0, 0}, {x, 1, 1}); break;
      case 1: b.line3d({x, 0, 1}, {x, 2, 3}); break;
      case 2: b.point({x, 1, 2}, 0.5); break;
      case 3: b.circle({x, 3}, 1.5); break;
      case 4: b.arc({x, 4}, 2, 0.1, 1.2); break;
      case 5: b.solid({{{x, 0}, {x + 1, 0}, {x, 1}, {x + 1, 1}}}); break;
      case 6: b.text({x, 5}, 0.3, "ROOM " + std::to_string(i)); break;
      case 7: {
        Insert insert;
        insert.block = mark;
        insert.insertion = {x, 6};
        Attribute attribute;
        attribute.tag = "NO";
        attribute.text.value = std::to_string(i);
        b.insert(insert, i % 24 == 7 ? std::vector<Attribute>{attribute, attribute} : std::vector<Attribute>{});
        break;
      }
      case 8: b.polyline({{x, 0}, {x + 1, 0}, {x + 1, 1}}, i % 3 == 0 ? polyline_flag_closed : 0, 0.1); break;
      case 9: {
        Face3d face;
        face.corners = {{{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 1}, {x, 1, 1}}};
        b.face3d(face);
        break;
      }
      case 10: b.trace({{{x, 0}, {x + 1, 0}, {x, 1}, {x + 1, 1}}}); break;
      default: {
        Dimension dimension;
        dimension.block = mark;
        dimension.definition_point = {x, 0, 0};
        dimension.text = "12";
        b.dimension(dimension);
        break;
      }
    }
  }
  return drawing;
}

struct Records {
  std::size_t start = 0;
  std::size_t end = 0;
  std::vector<std::size_t> offsets;
};

Records records_of(const std::vector<std::uint8_t>& bytes) {
  Records records;
  auto u32 = [&](std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::size_t{bytes[at + 3]} << 24);
  };
  records.start = u32(0x14);
  records.end = u32(0x18);
  for (std::size_t position = records.start; position + 4 <= records.end;) {
    records.offsets.push_back(position);
    position += bytes[position + 2] | (bytes[position + 3] << 8);
  }
  return records;
}

// The `nth` record of `type` from the start of the section.
std::size_t record_of_type(const std::vector<std::uint8_t>& bytes, const Records& records, EntityType type,
                           std::size_t nth) {
  for (const std::size_t offset : records.offsets)
    if (bytes[offset] == static_cast<std::uint8_t>(type) && nth-- == 0) return offset;
  ADD_FAILURE() << "no such record";
  return records.offsets.front();
}

void retype(std::vector<std::uint8_t>& bytes, std::size_t offset, EntityType type) {
  bytes[offset] = static_cast<std::uint8_t>(type);
}

std::size_t length_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return bytes[offset + 2] | (bytes[offset + 3] << 8);
}

// Gives the record at `offset` the checksum of its changed bytes, so that
// only the change itself shows.
void fix_checksum(std::vector<std::uint8_t>& bytes, std::size_t offset) {
  const std::size_t length = length_at(bytes, offset);
  const std::uint16_t crc = dwg_crc(std::span<const std::uint8_t>(bytes).subspan(offset, length - 2));
  bytes[offset + length - 2] = static_cast<std::uint8_t>(crc);
  bytes[offset + length - 1] = static_cast<std::uint8_t>(crc >> 8);
}

struct DamageCase {
  const char* name;
  // Damages the file; returns the one warning expected (none when empty).
  std::function<std::string(std::vector<std::uint8_t>&, const Records&)> damage;
  // Entities of the sound drawing that are gone after the damage.
  std::size_t entities_lost;
};

class DamagedSection : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSection, LosesOnlyTheDamagedRecordsAndSaysWhere) {
  const Drawing sound = mixed_drawing();
  std::vector<std::uint8_t> bytes = write_drawing(sound);
  const Records records = records_of(bytes);
  const std::string warning = GetParam().damage(bytes, records);
  const ReadResult result = read_drawing(bytes);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.warnings, warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{warning});
  EXPECT_EQ(result.drawing->entities.entities.size(), sound.entities.entities.size() - GetParam().entities_lost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSection,
    ::testing::Values(
        DamageCase{"sound", [](std::vector<std::uint8_t>&, const Records&) { return std::string(); }, 0},
        // A CIRCLE read as an ARC runs out of bytes: the record is dropped.
        DamageCase{"damaged_record",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     const std::size_t at = record_of_type(bytes, records, EntityType::circle, 150);
                     retype(bytes, at, EntityType::arc);
                     fix_checksum(bytes, at);
                     return "entity record at " + std::to_string(at) + " is damaged";
                   },
                   1},
        // A LINE turned VERTEX after a POLYLINE's SEQEND belongs to nothing.
        DamageCase{"stray_vertex",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     const std::size_t seqend = record_of_type(bytes, records, EntityType::sequence_end, 100);
                     const std::size_t next = seqend + length_at(bytes, seqend);
                     retype(bytes, next, EntityType::vertex);
                     fix_checksum(bytes, next);
                     return "vertex at " + std::to_string(next) + " has no polyline";
                   },
                   1},
        // Deleted records are passed over without a word.
        DamageCase{"deleted_records",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     std::vector<std::size_t> lines;
                     for (std::size_t nth = 3; nth < 200; nth += 50)
                       lines.push_back(record_of_type(bytes, records, EntityType::line, nth));
                     for (const std::size_t at : lines) {
                       bytes[at] |= 0x80;
                       fix_checksum(bytes, at);
                     }
                     return std::string();
                   },
                   4},
        DamageCase{"unknown_type",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     const std::size_t at = record_of_type(bytes, records, EntityType::text, 20);
                     bytes[at] = 30;
                     fix_checksum(bytes, at);
                     return "entity record at " + std::to_string(at) + " has unknown type 30";
                   },
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessary::dwg
