// The DBF table: bytes as dBASE III+ lays them out, the statuses callers
// tell apart, the sticky status word, and files from other writers.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/table_library/dbf_format.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/file_bytes.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

using testing::Bytes;

// The lower-case "name" is deliberate input: small_header expects NAME, so creating a table must
// turn names into upper case. A record takes 10 bytes: the deletion flag, 5 characters and 4
// digits.
const std::vector<FieldDefinition> small_layout = {
    {"name", FieldType::character, 5, 0},
    {"QTY", FieldType::numeric, 4, 0},
};

// The header of `small_layout` as dBASE III+ writes it, dated 22 Dec 2026.
Bytes small_header(std::uint32_t count, std::uint8_t year = 26) {
  Bytes bytes = {0x03, year, 12, 22};
  testing::append_u32(bytes, count);
  testing::append_u16(bytes, 97);  // 32 * 2 + 33
  testing::append_u16(bytes, 10);  // 1 + 5 + 4
  testing::append_zeros(bytes, 20);
  testing::append_text(bytes, "NAME");
  // A name fills 11 bytes with its zeros: 4 letters and 7 zeros here, 3 and 8 for QTY.
  testing::append_zeros(bytes, 7);
  testing::append_text(bytes, "C");
  testing::append_zeros(bytes, 4);
  // Field width, then number of decimals.
  bytes.insert(bytes.end(), {5, 0});
  // Completes the 32 bytes of a descriptor: 11 name, 1 type, 4 zeros, 2 sizes, 14 zeros.
  testing::append_zeros(bytes, 14);
  testing::append_text(bytes, "QTY");
  testing::append_zeros(bytes, 8);
  testing::append_text(bytes, "N");
  testing::append_zeros(bytes, 4);
  bytes.insert(bytes.end(), {4, 0});
  testing::append_zeros(bytes, 14);
  // The terminator lands at offset 96, right after the two descriptors.
  bytes.push_back(0x0D);
  return bytes;
}

// Gives each test its own directory and library with a settable date. directory_ is declared
// before library_, so it is destroyed after it and the files outlive the library that works on
// them.
class TableTest : public ::testing::Test {
 protected:
  // The callback reads today_ when it is called, not when it is set, so a test can move the date
  // while a table is open.
  void SetUp() override { library_.set_today([this] { return today_; }); }

  std::unique_ptr<Table> create() {
    auto created = library_.create_table(directory_ / "S.DBF", small_layout);
    EXPECT_EQ(created.status, Status::ok);
    return std::move(created.table);
  }

  // Fills both fields and appends the row. A failed ASSERT here returns from this helper only; the
  // calling test is marked failed but carries on.
  void append(Table& table, const std::string& name, double quantity) {
    ASSERT_EQ(table.put_field(0, name), Status::ok);
    ASSERT_EQ(table.put_field(1, quantity), Status::ok);
    ASSERT_EQ(table.write_row(0, WriteMode::append).status, Status::ok);
  }

  test_support::TempDirectory directory_;
  TableLibrary library_;
  Date today_{2026, 12, 22};
};

TEST_F(TableTest, EmptyTableIsHeaderAndEndByte) {
  // With no rows the file is 98 bytes: the 97-byte header and the 0x1A end mark.
  create()->close();
  Bytes expected = small_header(0);
  expected.push_back(0x1A);
  EXPECT_EQ(testing::read_file(directory_ / "S.DBF"), expected);
}

TEST_F(TableTest, AppendedRowsAreByteExact) {
  auto table = create();
  append(*table, "AB", 12);
  // A cut still stores the part that fits, so the row can be written; the bytes below show
  // "LONGE".
  EXPECT_EQ(table->put_field(0, "LONGER"), Status::cut);  // cut to 5 characters
  EXPECT_EQ(table->put_field(1, -7.0), Status::ok);
  ASSERT_EQ(table->write_row(0, WriteMode::append).record_number, 2);
  // Marking a row changes its first byte from a blank to '*' and leaves the fields alone.
  ASSERT_EQ(table->mark_deleted(1), Status::ok);
  table->close();
  Bytes expected = small_header(2);
  // Two records of 10 bytes: flag '*', "AB" padded on the right to 5, 12 padded on the left to 4;
  // then flag blank, "LONGE" and "  -7".
  testing::append_text(expected, "*AB     12 LONGE  -7");
  expected.push_back(0x1A);
  EXPECT_EQ(testing::read_file(directory_ / "S.DBF"), expected);
}

// The sign takes a place in a numeric field. In four places 9999 and -999 just fit, while 12345
// and -1000 don't.
TEST_F(TableTest, PutFieldCutsLongValuesWithStatusFive) {
  auto table = create();
  EXPECT_EQ(table->put_field(0, "ABCDE"), Status::ok);
  EXPECT_EQ(table->put_field(0, "ABCDEF"), Status::cut);
  EXPECT_EQ(table->put_field(1, 9999.0), Status::ok);
  EXPECT_EQ(table->put_field(1, 12345.0), Status::cut);
  EXPECT_EQ(table->put_field(1, -999.0), Status::ok);
  EXPECT_EQ(table->put_field(1, -1000.0), Status::cut);
  EXPECT_EQ(library_.status(), Status::ok);  // a cut is not a failure
  // The layout has fields 0 and 1, so 2 is the first index out of range.
  EXPECT_EQ(table->put_field(2, "X"), Status::bad_field);
}

TEST_F(TableTest, ReadRowStatuses) {
  auto table = create();
  append(*table, "ONE", 1);
  append(*table, "TWO", 2);
  ASSERT_EQ(table->mark_deleted(2), Status::ok);
  EXPECT_EQ(table->record_count().count, 2);  // deleted rows count

  EXPECT_EQ(table->read_row(1), Status::ok);
  std::string text;
  double number = 0;
  ASSERT_EQ(table->get_field(0, text), Status::ok);
  EXPECT_EQ(text, "ONE  ");  // full width, blanks kept
  ASSERT_EQ(table->get_field(1, number), Status::ok);
  EXPECT_EQ(number, 1.0);

  EXPECT_EQ(table->read_row(2), Status::deleted);  // still readable
  ASSERT_EQ(table->get_field(0, text), Status::ok);
  EXPECT_EQ(text, "TWO  ");
  EXPECT_TRUE(table->read_row_deleted());

  // With two records, 3 and 0 are the nearest positions outside the table on either side.
  // mark_deleted answers with a status that the library doesn't keep, whereas read_row on a bad
  // position leaves a failure behind.
  EXPECT_EQ(table->mark_deleted(3), Status::invalid_position);
  EXPECT_EQ(table->mark_deleted(0), Status::invalid_position);
  EXPECT_EQ(library_.status(), Status::ok);  // a warning, not a failure

  // Comes last because this failure stays in the library's status word and would be returned by
  // later calls.
  Status outside = table->read_row(3);
  EXPECT_TRUE(is_failure(outside));
  EXPECT_EQ(library_.status(), outside);
}

// The status word belongs to the library, not to one table. After one failure, later calls return
// that same status without doing their work, even for a valid record or for opening a file, until
// reset_status is called.
TEST_F(TableTest, FailureSticksUntilReset) {
  auto table = create();
  append(*table, "ONE", 1);
  // Record numbers start at 1, so 0 is a simple way to cause a failure.
  ASSERT_EQ(table->read_row(0), Status::bad_record_number);
  EXPECT_EQ(table->read_row(1), Status::bad_record_number);
  EXPECT_EQ(table->record_count().status, Status::bad_record_number);
  EXPECT_EQ(table->write_row(0, WriteMode::append).status, Status::bad_record_number);
  EXPECT_EQ(library_.open_table(directory_ / "S.DBF").status, Status::bad_record_number);
  library_.reset_status();
  EXPECT_EQ(table->read_row(1), Status::ok);
  EXPECT_EQ(table->record_count().count, 1);  // the refused append wrote nothing
}

TEST_F(TableTest, OverwriteReplacesTheRowAndKeepsTheCount) {
  auto table = create();
  append(*table, "ONE", 1);
  append(*table, "TWO", 2);
  ASSERT_EQ(table->put_field(0, "NEW"), Status::ok);
  ASSERT_EQ(table->put_field(1, 42.0), Status::ok);
  EXPECT_EQ(table->write_row(1, WriteMode::overwrite).record_number, 1);
  // Overwrite reaches existing records only. Record 3 would be the next one after two rows, and it
  // is refused, not appended.
  EXPECT_EQ(table->write_row(3, WriteMode::overwrite).status, Status::bad_record_number);
  // Without the reset the reads below would return the failure just caused.
  library_.reset_status();
  ASSERT_EQ(table->read_row(1), Status::ok);
  EXPECT_EQ(table->field_view(0), "NEW  ");
  EXPECT_EQ(table->field_view(1), "  42");
  EXPECT_EQ(table->record_count().count, 2);
}

TEST_F(TableTest, CloseWritesTheLastUpdateDateOnlyWhenChanged) {
  today_ = Date{2020, 1, 2};
  create()->close();
  today_ = Date{2026, 12, 22};
  {
    auto opened = library_.open_table(directory_ / "S.DBF");
    ASSERT_EQ(opened.status, Status::ok);
    // The table is empty, so even record 1 is refused. A failed read must not count as a change
    // that stamps the date.
    ASSERT_EQ(opened.table->read_row(1), Status::bad_record_number);
    library_.reset_status();
  }  // closed unchanged
  Bytes bytes = testing::read_file(directory_ / "S.DBF");
  // Bytes 1 to 3 of the header are year, month and day. They still show the creation date,
  // although today_ has moved on to 2026.
  EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.begin() + 4), (Bytes{20, 1, 2}));
  {
    auto opened = library_.open_table(directory_ / "S.DBF");
    append(*opened.table, "ONE", 1);
    // The date moves between the append and the close, so the bytes tell which of the two moments
    // is stamped.
    today_ = Date{2027, 3, 4};
    opened.table->close();  // close stamps the date of closing
  }
  bytes = testing::read_file(directory_ / "S.DBF");
  EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.begin() + 4), (Bytes{27, 3, 4}));
  auto reopened = library_.open_table(directory_ / "S.DBF");
  EXPECT_EQ(reopened.table->last_update(), (Date{2027, 3, 4}));
}

TEST_F(TableTest, CloseAllClosesEveryHandleAndFreesTheBudget) {
  // A budget of two open files, so the third create is refused.
  TableLibrary small(2);
  auto first = small.create_table(directory_ / "A.DBF", small_layout);
  auto second = small.create_table(directory_ / "B.DBF", small_layout);
  EXPECT_EQ(small.create_table(directory_ / "C.DBF", small_layout).status, Status::too_many_files);
  small.reset_status();
  small.close_all();
  // The test still owns the Table objects after close_all; they remain valid to call but answer
  // not_open.
  EXPECT_FALSE(first.table->is_open());
  EXPECT_EQ(small.open_file_count(), 0);
  EXPECT_EQ(first.table->read_row(1), Status::not_open);
  small.reset_status();
  // This one check proves two things. The budget is free again, or the status would be
  // too_many_files, and the refused create left no C.DBF behind.
  EXPECT_EQ(small.open_table(directory_ / "C.DBF").status, Status::open_failed);
}

TEST_F(TableTest, CreateRefusesUnusableLayouts) {
  // One breach per layout: no fields, a name of 11 letters, a blank in a name, a character field
  // wider than 254, a numeric field wider than 19, and a date that isn't 8 wide.
  const std::vector<std::vector<FieldDefinition>> layouts = {
      {},
      {{"TOOLONGNAME", FieldType::character, 5, 0}},
      {{"BAD NAME", FieldType::character, 5, 0}},
      {{"WIDE", FieldType::character, 255, 0}},
      {{"NUMBER", FieldType::numeric, 20, 0}},
      {{"WHEN", FieldType::date, 6, 0}},
  };
  for (const auto& layout : layouts) {
    EXPECT_EQ(library_.create_table(directory_ / "X.DBF", layout).status, Status::bad_field);
    // Otherwise the first refusal would stick and answer for the layouts after it.
    library_.reset_status();
  }
}

// ---- files from other writers, and damaged files ----

Bytes two_row_file() {
  Bytes bytes = small_header(2);
  testing::append_text(bytes, " AB     12 CD     34");
  bytes.push_back(0x1A);
  return bytes;
}

TEST_F(TableTest, ToleratesWhatOtherWritersDo) {
  struct Variant {
    const char* name;
    Bytes bytes;
    std::int32_t count;
    Date date;
  };
  Bytes extra_byte = small_header(2);
  // The rows now start at offset 98, so a reader must go by the stored header length and not work
  // it out from the number of fields. This variant has no end mark either.
  extra_byte[8] = 98;             // header length one more than 32 * n + 33
  extra_byte.push_back(0x00);
  testing::append_text(extra_byte, " AB     12 CD     34");
  Bytes no_end_byte = two_row_file();
  no_end_byte.pop_back();
  Bytes more_rows = two_row_file();
  more_rows[4] = 1;               // a writer died before the header: use the count
  Bytes fewer_rows = two_row_file();
  // Only the low byte of the little-endian count changes. The 21 bytes after the header hold two
  // whole records of 10, so the count falls to 2.
  fewer_rows[4] = 9;              // the count says more rows than the file holds
  Bytes century_year = two_row_file();
  // Both 26 and 126 must read as 2026, the second as 1900 + 126.
  century_year[1] = 126;          // years since 1900
  Bytes no_date = two_row_file();
  // Zero date bytes aren't an error: they read as year 2000 with month and day 0.
  no_date[1] = no_date[2] = no_date[3] = 0;
  Bytes garbage_reserved = two_row_file();
  for (int i = 12; i < 32; ++i) garbage_reserved[i] = 0x55;
  garbage_reserved[32 + 12] = 9;  // field data address
  const Variant variants[] = {
      {"extra byte after terminator", extra_byte, 2, {2026, 12, 22}},
      {"no end-of-file byte", no_end_byte, 2, {2026, 12, 22}},
      {"more rows than counted", more_rows, 1, {2026, 12, 22}},
      {"count beyond the file", fewer_rows, 2, {2026, 12, 22}},
      {"year since 1900", century_year, 2, {2026, 12, 22}},
      {"no date", no_date, 2, {2000, 0, 0}},
      {"reserved bytes set", garbage_reserved, 2, {2026, 12, 22}},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    testing::write_file(directory_ / "O.DBF", variant.bytes);
    auto opened = library_.open_table(directory_ / "O.DBF");
    ASSERT_EQ(opened.status, Status::ok);
    EXPECT_EQ(opened.table->record_count().count, variant.count);
    EXPECT_EQ(opened.table->last_update(), variant.date);
    ASSERT_EQ(opened.table->read_row(1), Status::ok);
    EXPECT_EQ(opened.table->field_view(0), "AB   ");
    double quantity = 0;
    opened.table->get_field(1, quantity);
    EXPECT_EQ(quantity, 12.0);
    // The first record past the accepted count is refused, also in the "more rows than counted"
    // file, where the bytes of a second row do exist.
    EXPECT_EQ(opened.table->read_row(variant.count + 1), Status::bad_record_number);
    library_.reset_status();
  }
}

// The new row must go after the two rows really present, over the old end mark at offset 117, and
// not at record 10 as the stored count of 9 would suggest. Closing then writes the true count, 3.
TEST_F(TableTest, AppendAfterACountBeyondTheFileKeepsTheFileWhole) {
  Bytes fewer_rows = two_row_file();
  fewer_rows[4] = 9;
  testing::write_file(directory_ / "O.DBF", fewer_rows);
  auto opened = library_.open_table(directory_ / "O.DBF");
  append(*opened.table, "EF", 56);
  opened.table->close();
  Bytes expected = small_header(3);
  testing::append_text(expected, " AB     12 CD     34 EF     56");
  expected.push_back(0x1A);
  EXPECT_EQ(testing::read_file(directory_ / "O.DBF"), expected);
}

TEST_F(TableTest, DamagedHeadersGiveCorruptTable) {
  struct Damage {
    const char* name;
    Bytes bytes;
  };
  const Bytes whole = two_row_file();
  Bytes no_terminator = two_row_file();
  // Offset 96 is the terminator's place after 32 header bytes and two descriptors of 32.
  no_terminator[96] = 'X';
  Bytes zero_width = two_row_file();
  // Byte 16 of a descriptor is the field width; byte 11, changed further down, is its type.
  zero_width[32 + 16] = 0;
  Bytes short_record = two_row_file();
  short_record[10] = 5;  // record length below the fields' widths
  Bytes huge_header = two_row_file();
  // Both bytes set give a header length of 65535, far more than the 118 bytes of the file.
  huge_header[8] = 0xFF;
  huge_header[9] = 0xFF;
  Bytes bad_type = two_row_file();
  bad_type[32 + 11] = '?';
  // The two cut files end at different stages: 20 bytes is less than the fixed 32-byte part, and
  // 70 bytes ends inside the second descriptor, which runs from 64 to 95.
  const Damage damages[] = {
      {"empty file", {}},
      {"half a header", Bytes(whole.begin(), whole.begin() + 20)},
      {"header cut inside the descriptors", Bytes(whole.begin(), whole.begin() + 70)},
      {"no terminator", no_terminator},
      {"zero-width field", zero_width},
      {"record length too short", short_record},
      {"header length beyond the file", huge_header},
      {"unknown field type", bad_type},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    testing::write_file(directory_ / "D.DBF", damage.bytes);
    EXPECT_EQ(library_.open_table(directory_ / "D.DBF").status, Status::corrupt_table);
    library_.reset_status();
  }
  // A file that isn't there must be told apart from a damaged one.
  EXPECT_EQ(library_.open_table(directory_ / "MISSING.DBF").status, Status::open_failed);
}


// A one-field table (field QTY of `type`, `width` and `decimals`) with one
// row of blanks, as another writer might leave it.
Bytes one_field_file(char type, int width, int decimals, const std::string& name = "QTY") {
  Bytes bytes = {0x03, 26, 12, 22};
  testing::append_u32(bytes, 1);
  testing::append_u16(bytes, 65);
  testing::append_u16(bytes, static_cast<std::uint16_t>(1 + width));
  testing::append_zeros(bytes, 20);
  testing::append_text(bytes, name.substr(0, 11));
  testing::append_zeros(bytes, 11 - std::min<std::size_t>(name.size(), 11));
  bytes.push_back(static_cast<std::uint8_t>(type));
  testing::append_zeros(bytes, 4);
  bytes.insert(bytes.end(), {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(decimals)});
  testing::append_zeros(bytes, 14);
  bytes.push_back(0x0D);
  testing::append_text(bytes, std::string(static_cast<std::size_t>(1 + width), ' '));
  bytes.push_back(0x1A);
  return bytes;
}

TEST_F(TableTest, FieldDefinitionsOutsideTheLimitsAreRefusedAtOpen) {
  struct Case {
    const char* name;
    Bytes bytes;
    Status status;
  };
  // The explicit length of 6 keeps the bytes after the NUL; built from the literal alone, the
  // string would end at "AB".
  Bytes name_after_nul = one_field_file('C', 5, 0, std::string("AB\0XYZ", 6));
  Bytes eleven_letters = one_field_file('C', 5, 0, "ABCDEFGHIJK");
  Bytes twice = small_header(0);
  // Offset 64 is the name of the second descriptor. The four letters replace "QTY" and one of its
  // zeros, and the remaining zeros still end the name.
  std::memcpy(&twice[64], "NAME", 4);  // QTY renamed NAME
  twice.push_back(0x1A);
  Bytes twice_in_other_case = twice;
  std::memcpy(&twice_in_other_case[64], "name", 4);
  // Limits are tested from both sides where it matters: N(19,18) and C(254) open, N(20,0) and
  // C(255) don't. Names must also differ by more than case.
  const Case cases[] = {
      {"numeric N(70,66)", one_field_file('N', 70, 66), Status::bad_field_definition},
      {"numeric N(19,18)", one_field_file('N', 19, 18), Status::ok},
      {"numeric N(20,0)", one_field_file('N', 20, 0), Status::bad_field_definition},
      {"numeric N(4,4)", one_field_file('N', 4, 4), Status::bad_field_definition},
      {"character C(254)", one_field_file('C', 254, 0), Status::ok},
      {"character C(255)", one_field_file('C', 255, 0), Status::bad_field_definition},
      {"character with decimals", one_field_file('C', 10, 2), Status::bad_field_definition},
      {"date D(10)", one_field_file('D', 10, 0), Status::bad_field_definition},
      {"logical L(1)", one_field_file('L', 1, 0), Status::ok},
      {"name of ten and an ending NUL", one_field_file('C', 5, 0, "ABCDEFGHIJ"), Status::ok},
      {"name without its NUL", eleven_letters, Status::bad_field_definition},
      {"name bytes after the NUL", name_after_nul, Status::ok},
      {"name with a blank", one_field_file('C', 5, 0, "A B"), Status::bad_field_definition},
      {"name with a non-ASCII letter", one_field_file('C', 5, 0, "A\xC4"), Status::bad_field_definition},
      {"name given twice", twice, Status::bad_field_definition},
      {"name given twice in another case", twice_in_other_case, Status::bad_field_definition},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    testing::write_file(directory_ / "F.DBF", test.bytes);
    auto opened = library_.open_table(directory_ / "F.DBF");
    EXPECT_EQ(opened.status, test.status);
    EXPECT_EQ(library_.status(), test.status);
    library_.reset_status();
    // This function checks the raw bytes without opening a table. It must agree with open_table:
    // an empty list exactly when the file opens.
    const std::vector<std::string> problems =
        field_definition_problems(std::span<const std::uint8_t>(test.bytes.data(), test.bytes.size()));
    EXPECT_EQ(problems.empty(), test.status == Status::ok);
  }
  const Bytes hours = one_field_file('N', 70, 66, "HOURS");
  const std::vector<std::string> problems = field_definition_problems(hours);
  // Decimals of 66 add no second message; the width alone is reported for this field.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "field 1 HOURS: numeric width 70, dBASE III allows 1 to 19");
}

// format_number must fill exactly `width` characters: the number aligned right, or stars and a
// false result when it doesn't fit.
TEST(NumberFormatting, WritesOnlyTheFieldWhateverItsWidth) {
  struct Case {
    double value;
    int width;
    int decimals;
    const char* expected;  // nullptr: stars across the width
  };
  // 1.5 with 18 decimals needs 20 characters, one more than its width of 19. -0.4 without decimals
  // rounds to zero and must lose its minus sign. 123456 is one digit too long for a width of 5.
  const Case cases[] = {
      {12, 5, 0, "   12"},           {-1.25, 7, 2, "  -1.25"},  {3.5, 7, 2, "   3.50"},
      {0, 5, 0, "    0"},            {123456, 5, 0, nullptr},   {1.5, 19, 18, nullptr},
      {-0.4, 3, 0, "  0"},           {1e300, 19, 0, nullptr},
      // Longer than the formatting buffer: once it copied what snprintf
      // reported beyond the buffer into the row.
      {12, 70, 66, nullptr},         {12, 254, 200, nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.width) + "," + std::to_string(test.decimals));
    // Eight extra '#' bytes follow the field, so that a write past its width, even of a single
    // ending NUL, shows up below.
    std::vector<char> out(static_cast<std::size_t>(test.width) + 8, '#');
    const bool fits = format_number(test.value, test.width, test.decimals, out.data());
    const std::string written(out.data(), static_cast<std::size_t>(test.width));
    EXPECT_EQ(std::string(out.data() + test.width, 8), "########");
    if (test.expected == nullptr) {
      EXPECT_FALSE(fits);
      EXPECT_EQ(written, std::string(static_cast<std::size_t>(test.width), '*'));
    } else {
      EXPECT_TRUE(fits);
      EXPECT_EQ(written, test.expected);
    }
  }
}

}  // namespace
}  // namespace tessary::dbase
