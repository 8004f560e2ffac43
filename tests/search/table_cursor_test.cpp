#include "search/table_cursor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_layouts.h"
#include "db/table_library/table_library.h"
#include "search/entry_texts.h"
#include "search/index_order.h"
#include "search/scan_driver.h"
#include "search/search_fields.h"
#include "search/search_words.h"
#include "search/soft_score.h"

namespace tessary::search {
namespace {

namespace fs = std::filesystem;
using dbase::Status;

// A drawing database in a scratch directory, written by the table library:
// rows in random order, some names in lower case, one project changing the
// key order, and rows marked deleted with their index entries kept (the
// store then looks at the record before again).
class TableCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("tessary-table-cursor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory_);
    base_ = directory_ / "OFFICE";
  }
  void TearDown() override { fs::remove_all(directory_); }

  void write(int rows, const std::vector<int>& deleted_rows) {
    dbase::TableLibrary library;
    ASSERT_EQ(dbase::create_drawing_database(library, base_), Status::ok);
    dbase::OpenedTable table = library.open_table(dbase::database_file(base_, dbase::drawing_table_extension));
    dbase::OpenedIndex index = library.open_index(dbase::database_file(base_, dbase::drawing_index_extension));
    ASSERT_TRUE(table.table && index.index);
    const char* words[] = {"PUMP", "HOUSING", "VALVE", "ELEVATION", "SECTION", "DECK", "CONVEYOR", "BELT"};
    std::mt19937 random(7);
    for (int row = 1; row <= rows; ++row) {
      std::string name = (row % 3 == 0 ? "ab" : row % 3 == 1 ? "AB" : "XA") + std::to_string(random() % 100000);
      const std::string project = row % 5 == 0 ? "DAM3" : "BRIDGE7";
      std::string description;
      for (int w = 0; w < 4; ++w) description += std::string(words[random() % 8]) + " ";
      table.table->clear_write_buffer();
      table.table->put_field(dbase::drawing_field::drawing_name, name);
      table.table->put_field(dbase::drawing_field::project, project);
      table.table->put_field(dbase::drawing_field::lookup_name, "Lookup " + std::to_string(row));
      table.table->put_field(dbase::drawing_field::description, description);
      const dbase::WriteResult written = table.table->write_row(0, dbase::WriteMode::append);
      ASSERT_EQ(written.status, Status::ok);
      ASSERT_EQ(index.index->add_key(dbase::drawing_key(project, name), written.record_number), Status::ok);
    }
    for (int row : deleted_rows) ASSERT_EQ(table.table->mark_deleted(row), Status::ok);
    library.close_all();
  }

  struct Opened {
    dbase::TableLibrary library;
    std::unique_ptr<dbase::Table> table;
    std::unique_ptr<dbase::Index> index;
  };
  std::unique_ptr<Opened> open() {
    auto opened = std::make_unique<Opened>();
    opened->table = opened->library.open_table(dbase::database_file(base_, dbase::drawing_table_extension)).table;
    opened->index = opened->library.open_index(dbase::database_file(base_, dbase::drawing_index_extension)).index;
    return opened;
  }

  // The plain scan: every index entry in order, each row read as the store
  // reads it, the field of the record current afterwards.
  struct Visit {
    std::int32_t record = 0;
    std::string text;
  };
  std::vector<Visit> plain_scan(int table_field) {
    auto opened = open();
    std::vector<Visit> visits;
    Visit current;
    Status step = opened->index->first_entry();
    while (step == Status::ok || step == Status::boundary) {
      const std::int32_t record = opened->index->record_number();
      if (opened->table->read_row(record) == Status::ok) {
        current = {record, std::string(opened->table->field_view(table_field))};
      }
      visits.push_back(current);
      step = opened->index->next_entry();
      if (step == Status::boundary) break;
    }
    return visits;
  }

  fs::path directory_;
  fs::path base_;
};

TEST_F(TableCursorTest, HardScanEqualsThePlainScan) {
  write(700, {4, 5, 300});
  std::vector<std::int32_t> expected;
  for (const Visit& visit : plain_scan(dbase::drawing_field::drawing_name)) {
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
  for (const Visit& visit : plain_scan(dbase::drawing_field::description)) {
    scorer.score_record(visit.text, visit.record, expected);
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
  EXPECT_EQ(state.entry_texts[0].substr(0, 8), check->table->field_view(dbase::drawing_field::drawing_name));
  EXPECT_EQ(state.entry_texts[0].substr(22), check->table->field_view(dbase::drawing_field::description).substr(0, 30));
}

TEST_F(TableCursorTest, IndexOrderReadInOnePieceEqualsTheSteps) {
  write(900, {});
  std::vector<std::int32_t> stepped;
  for (const Visit& visit : plain_scan(0)) stepped.push_back(visit.record);
  const auto order = read_index_order(dbase::database_file(base_, dbase::drawing_index_extension));
  ASSERT_TRUE(order.has_value());
  EXPECT_EQ(*order, stepped);
}

TEST_F(TableCursorTest, UnsoundIndexFilesAreRefused) {
  write(300, {});
  const fs::path index = dbase::database_file(base_, dbase::drawing_index_extension);
  std::string bytes;
  {
    std::ifstream input(index, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(input), {});
  }
  struct Case {
    const char* what;
    std::size_t offset;
    char value;
  };
  // The root page number (bytes 0-3) and the first child of the root page.
  const std::uint32_t root = static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
  const Case cases[] = {{"root outside the file", 2, '\x7f'},
                        {"root names the header", 0, '\0'},
                        {"child loops to the root", root * 512 + 4, static_cast<char>(root)}};
  for (const Case& test : cases) {
    std::string damaged = bytes;
    damaged[test.offset] = test.value;
    if (test.offset == 0) damaged[1] = damaged[2] = damaged[3] = '\0';
    if (test.offset == root * 512 + 4) damaged[test.offset + 1] = damaged[test.offset + 2] = damaged[test.offset + 3] = '\0';
    std::ofstream(index, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_FALSE(read_index_order(index).has_value()) << test.what;
  }
  std::ofstream(index, std::ios::binary | std::ios::trunc) << bytes.substr(0, 100);
  EXPECT_FALSE(read_index_order(index).has_value()) << "short file";
}

}  // namespace
}  // namespace tessary::search
