#include "search/table_cursor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "search/entry_texts.h"
#include "search/scan_driver.h"
#include "search/search_fields.h"
#include "search/search_words.h"
#include "search/soft_score.h"
#include "search_table_fixture.h"

namespace tessary::search {
namespace {

class TableCursorTest : public testing::DrawingTableTest {
 protected:
  // The first scan step over the written database fails with this status
  // and context.
  void expect_scan_error(dbase::Status status, db::DatabaseContext context) {
    auto opened = open();
    TableCursor cursor(*opened->table, *opened->index, 0);
    try {
      cursor.scan_first();
      ADD_FAILURE() << "the damaged database was read";
    } catch (const TableScanError& failure) {
      EXPECT_EQ(failure.status(), status);
      EXPECT_EQ(failure.context(), context);
    }
  }
};
using testing::Status;
namespace fs = std::filesystem;

TEST_F(TableCursorTest, HardScanEqualsThePlainScan) {
  write(700, {4, 5, 300});
  std::vector<std::int32_t> expected;
  for (const Visit& visit : plain_scan(db::drawing_field::drawing_name)) {
    if (visit.text.size() >= 2 && (visit.text[0] | 0x20) == 'a' && (visit.text[1] | 0x20) == 'b') {
      expected.push_back(visit.record);
    }
  }
  auto opened = open();
  TableCursor cursor(*opened->table, *opened->index, 0);
  SearchState state;
  state.search_text = "aB";
  SilentProgress progress;
  std::vector<std::int32_t> every;
  hard_scan(state, cursor, 0, progress, &every);
  EXPECT_EQ(every, expected);
  EXPECT_EQ(state.hard_match_count, static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(state.last_match, expected.back());
  EXPECT_EQ(cursor.running_record_count(), 700);
}

TEST_F(TableCursorTest, SoftScanEqualsThePlainScan) {
  write(500, {10, 11});
  ResultTable expected;
  SoftScorer scorer(build_search_words("pump houseing valv"));
  for (const Visit& visit : plain_scan(db::drawing_field::description)) {
    insert_soft_hit(scorer.score(visit.text), visit.record, expected);
  }
  auto opened = open();
  TableCursor cursor(*opened->table, *opened->index, kDescriptionField);
  SearchState state;
  SilentProgress progress;
  soft_scan(state, cursor, kDescriptionField, build_search_words("pump houseing valv"), progress);
  EXPECT_EQ(state.results.kept_count(), 100);
  for (int i = 0; i < ResultTable::kCapacity; ++i) {
    EXPECT_EQ(state.results.entry(i).record_number, expected.entry(i).record_number) << i;
    EXPECT_EQ(state.results.entry(i).score, expected.entry(i).score) << i;
  }
  // Entry texts read the other fields from the rows themselves.
  state.search_field = kDescriptionField;
  build_entry_texts(state, cursor);
  const std::int32_t first = state.results.entry(0).record_number;
  auto check = open();
  ASSERT_EQ(check->table->read_row(first), Status::ok);
  EXPECT_EQ(state.entry_texts[0].substr(0, 8), check->table->field_view(db::drawing_field::drawing_name));
  EXPECT_EQ(state.entry_texts[0].substr(22), check->table->field_view(db::drawing_field::description).substr(0, 30));
}

TEST_F(TableCursorTest, ADamagedIndexIsReportedWithTheLibraryStatus) {
  write(300, {});
  const fs::path index = db::database_file(base_, db::drawing_index_extension);
  std::string bytes;
  {
    std::ifstream input(index, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(input), {});
  }
  // The first leaf (the root's first child; the root itself is checked at
  // open) counting more keys than a page holds.
  const std::uint32_t root = static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
  const std::uint32_t leaf = static_cast<std::uint8_t>(bytes[root * 512 + 4]) |
                             static_cast<std::uint8_t>(bytes[root * 512 + 5]) << 8;
  bytes[leaf * 512] = 30;
  std::ofstream(index, std::ios::binary | std::ios::trunc) << bytes;
  expect_scan_error(Status::corrupt_index, db::DatabaseContext::scan_first_location);
}

TEST_F(TableCursorTest, AnIndexNamingARowTheTableDoesNotHoldIsReported) {
  write(50, {});
  {
    dbase::TableLibrary library;
    dbase::OpenedIndex index = library.open_index(db::database_file(base_, db::drawing_index_extension));
    ASSERT_TRUE(index.index);
    ASSERT_EQ(index.index->add_key(db::drawing_key("BRIDGE7", "ZZ"), 9999), Status::ok);
    library.close_all();
  }
  expect_scan_error(Status::bad_record_number, db::DatabaseContext::record_read);
}

TEST_F(TableCursorTest, ARecordAnotherStationAddsBeforeTheScanIsScanned) {
  write(40, {});
  auto opened = open();
  TableCursor cursor(*opened->table, *opened->index, 0);
  {
    // Another station inserts between the cursor's making and its scan.
    auto station = open();
    station->table->clear_write_buffer();
    station->table->put_field(db::drawing_field::drawing_name, "ABNEW");
    station->table->put_field(db::drawing_field::project, "BRIDGE7");
    const dbase::WriteResult written = station->table->write_row(0, dbase::WriteMode::append);
    ASSERT_EQ(written.record_number, 41);
    ASSERT_EQ(station->index->add_key(db::drawing_key("BRIDGE7", "ABNEW"), 41), Status::ok);
  }
  SearchState state;
  state.search_text = "abnew";
  SilentProgress progress;
  hard_scan(state, cursor, 0, progress);
  EXPECT_EQ(state.hard_match_count, 1);
  EXPECT_EQ(state.first_match, 41);
}

}  // namespace
}  // namespace tessary::search
