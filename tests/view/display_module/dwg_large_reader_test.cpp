// Drawings large enough that the entity checksums are checked on a second
// thread, or that the entity section is decoded in parts on several
// threads: the drawing and the warnings, in their order, must be those of
// reading on one thread.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_layout.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_record_checksums.h"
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

// A mix of every kind of entity the entity section holds, in a section of
// more than a megabyte, so that it is decoded in parts.
Drawing mixed_drawing() {
  Drawing drawing = new_drawing();
  add_layer(drawing, "WALLS", 1);
  const std::int16_t mark = add_block(drawing, "MARK");
  EntityListBuilder block(drawing.blocks[static_cast<std::size_t>(mark)].entities);
  block.circle({0, 0}, 1);
  EntityListBuilder b(drawing.entities);
  for (int i = 0; i < 24000; ++i) {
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

struct DamageCase {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&, const Records&)> damage;
};

class DecodedInParts : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DecodedInParts, GivesWhatOneThreadGives) {
  std::vector<std::uint8_t> bytes = write_drawing(mixed_drawing());
  const Records records = records_of(bytes);
  ASSERT_GE(records.end - records.start, std::size_t{1024 * 1024});
  GetParam().damage(bytes, records);

  const ReadResult single = read_drawing(bytes, {.decode_in_parallel = false});
  const ReadResult parts = read_drawing(bytes);
  ASSERT_TRUE(single.ok());
  ASSERT_TRUE(parts.ok());
  EXPECT_EQ(parts.warnings, single.warnings);
  EXPECT_TRUE(*parts.drawing == *single.drawing);
  EXPECT_EQ(parts.drawing->entities.entities.size(), single.drawing->entities.entities.size());
  const ReadResult single_unchecked = read_drawing(bytes, {.check_entity_checksums = false, .decode_in_parallel = false});
  const ReadResult parts_unchecked = read_drawing(bytes, {.check_entity_checksums = false});
  EXPECT_EQ(parts_unchecked.warnings, single_unchecked.warnings);
  EXPECT_TRUE(*parts_unchecked.drawing == *single_unchecked.drawing);
}

void retype(std::vector<std::uint8_t>& bytes, std::size_t offset, EntityType type) {
  bytes[offset] = static_cast<std::uint8_t>(type);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodedInParts,
    ::testing::Values(
        DamageCase{"sound", [](std::vector<std::uint8_t>&, const Records&) {}},
        DamageCase{"spoiled_checksums",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     for (std::size_t i = 0; i < records.offsets.size(); i += 997) {
                       const std::size_t at = records.offsets[i];
                       bytes[at + (bytes[at + 2] | (bytes[at + 3] << 8)) - 1] ^= 0x33;
                     }
                   }},
        // A CIRCLE read as an ARC runs out of bytes: the record is dropped.
        DamageCase{"damaged_record",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     retype(bytes, record_of_type(bytes, records, EntityType::circle, 1500), EntityType::arc);
                   }},
        // A LINE turned VERTEX after a POLYLINE's SEQEND belongs to nothing.
        DamageCase{"stray_vertex",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     const std::size_t seqend = record_of_type(bytes, records, EntityType::sequence_end, 1000);
                     const std::size_t next = seqend + (bytes[seqend + 2] | (bytes[seqend + 3] << 8));
                     retype(bytes, next, EntityType::vertex);
                   }},
        // A TEXT read as an ATTRIB, outside any INSERT.
        DamageCase{"stray_attribute",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     retype(bytes, record_of_type(bytes, records, EntityType::text, 1200), EntityType::attribute);
                   }},
        // A POLYLINE with no sequence: late in the section, where a part
        // cannot tell it from one that opened a sequence of no vertices.
        DamageCase{"polyline_without_sequence",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     retype(bytes, record_of_type(bytes, records, EntityType::line, 1800), EntityType::polyline);
                   }},
        DamageCase{"deleted_records",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     for (std::size_t i = 3; i < records.offsets.size(); i += 1001) bytes[records.offsets[i]] |= 0x80;
                   }},
        DamageCase{"unknown_types",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     for (std::size_t i = 5; i < records.offsets.size(); i += 4999) bytes[records.offsets[i]] = 30;
                   }},
        // Cut short in the middle of a record: the parts are not used.
        DamageCase{"bad_length",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     const std::size_t at = records.offsets[records.offsets.size() / 2];
                     bytes[at + 2] = 1;
                     bytes[at + 3] = 0;
                   }},
        DamageCase{"jump_forward",
                   [](std::vector<std::uint8_t>& bytes, const Records& records) {
                     const std::size_t at = records.offsets[100];
                     const auto target = static_cast<std::uint32_t>(records.offsets[records.offsets.size() - 50]);
                     bytes[at] = 18;
                     for (std::size_t i = 0; i < 4; ++i) bytes[at + 4 + i] = static_cast<std::uint8_t>(target >> (8 * i));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes changed at random across the entity section, a few at a time.
TEST(DecodedInPartsAfterRandomDamage, GivesWhatOneThreadGives) {
  const std::vector<std::uint8_t> sound = write_drawing(mixed_drawing());
  const Records records = records_of(sound);
  std::mt19937 random(20261222);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::uint8_t> bytes = sound;
    std::uniform_int_distribution<std::size_t> offset(records.start, records.end - 1);
    const int changes = 1 + round % 4;
    for (int i = 0; i < changes; ++i) bytes[offset(random)] = static_cast<std::uint8_t>(random());
    const ReadResult single = read_drawing(bytes, {.decode_in_parallel = false});
    const ReadResult parts = read_drawing(bytes);
    ASSERT_EQ(parts.ok(), single.ok()) << round;
    if (!single.ok()) continue;
    EXPECT_EQ(parts.warnings, single.warnings) << round;
    EXPECT_TRUE(*parts.drawing == *single.drawing) << round;
  }
}

}  // namespace
}  // namespace tessary::dwg
