// Two handles on one database, as two stations: what one writes the other
// sees, although both cache pages and rows.

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "db/table_library/dbf_table.h"
#include "db/table_library/file_lock.h"
#include "db/table_library/ndx_check.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

void let_caches_expire() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

TEST(SharedView, IndexChangesOfOneStationReachTheOther) {
  test_support::TempDirectory directory;
  TableLibrary library;
  auto created = library.create_index(directory / "S.NDX", db::drawing_index_definition());
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(created.index->add_key(db::drawing_key("P", "D" + std::to_string(i * 2)), i + 1), Status::ok);
  }
  TableLibrary other_library;
  auto other = other_library.open_index(directory / "S.NDX");
  ASSERT_EQ(other.status, Status::ok);
  ASSERT_EQ(other.index->find_key(db::drawing_key("P", "D10"), 6, FindMode::exact), Status::ok);  // cached now

  // Enough keys to split pages under the other station's cached view.
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(created.index->add_key(db::drawing_key("P", "D" + std::to_string(i * 2 + 1)), 101 + i), Status::ok);
  }
  ASSERT_EQ(created.index->remove_key(db::drawing_key("P", "D12"), 7), Status::ok);
  let_caches_expire();
  EXPECT_EQ(other.index->find_key(db::drawing_key("P", "D11"), 106, FindMode::exact), Status::ok);
  EXPECT_EQ(other.index->find_key(db::drawing_key("P", "D12"), 7, FindMode::exact), Status::not_found);
  int entries = 0;
  for (Status step = other.index->first_entry(); step == Status::ok || entries == 0; step = other.index->next_entry()) {
    ++entries;
  }
  EXPECT_EQ(entries, 199);

  // And the other way round: its change lands in the first station's tree.
  ASSERT_EQ(other.index->add_key(db::drawing_key("P", "D12"), 300), Status::ok);
  let_caches_expire();
  EXPECT_EQ(created.index->find_key(db::drawing_key("P", "D12"), 300, FindMode::exact), Status::ok);
}

TEST(SharedView, RowsAppendedAndChangedByOneStationReachTheOther) {
  test_support::TempDirectory directory;
  TableLibrary library;
  auto created = library.create_table(directory / "S.DBF", db::drawing_table_layout());
  auto append = [&](Table& table, const std::string& name) {
    table.clear_write_buffer();
    table.put_field(db::drawing_field::drawing_name, name);
    return table.write_row(0, WriteMode::append).record_number;
  };
  for (int i = 0; i < 10; ++i) append(*created.table, "D" + std::to_string(i));
  TableLibrary other_library;
  auto other = other_library.open_table(directory / "S.DBF");
  ASSERT_EQ(other.table->read_row(1), Status::ok);
  ASSERT_EQ(other.table->read_row(2), Status::ok);  // a block of rows is cached now

  EXPECT_EQ(append(*created.table, "NEW"), 11);
  created.table->put_field(db::drawing_field::drawing_name, "CHANGED");
  ASSERT_EQ(created.table->write_row(3, WriteMode::overwrite).status, Status::ok);
  ASSERT_EQ(created.table->mark_deleted(4), Status::ok);
  let_caches_expire();
  EXPECT_EQ(other.table->record_count().count, 11);
  ASSERT_EQ(other.table->read_row(3), Status::ok);
  EXPECT_EQ(other.table->field_view(db::drawing_field::drawing_name), "CHANGED ");
  EXPECT_EQ(other.table->read_row(4), Status::deleted);
  ASSERT_EQ(other.table->read_row(11), Status::ok);
  EXPECT_EQ(other.table->field_view(db::drawing_field::drawing_name), "NEW     ");
  // Appends of the two stations interleave without losing a row.
  EXPECT_EQ(append(*other.table, "OTHER"), 12);
  EXPECT_EQ(append(*created.table, "MINE"), 13);
}

}  // namespace
}  // namespace tessary::dbase

namespace tessary::dbase {
namespace {

bool other_station_can_lock(const std::filesystem::path& path, LockRange range) {
  int fd = ::open(path.c_str(), O_RDWR);
  bool locked = lock_range(fd, range, LockKind::exclusive, LockWait::try_once);
  ::close(fd);  // closing the description drops its lock
  return locked;
}

TEST(SharedView, HeldLocksKeepOtherStationsOutUntilReleased) {
  test_support::TempDirectory directory;
  const auto base = directory / "BULK";
  TableLibrary library;
  ASSERT_EQ(db::create_drawing_database(library, base), Status::ok);
  auto table = library.open_table(db::database_file(base, db::drawing_table_extension));
  auto index = library.open_index(db::database_file(base, db::drawing_index_extension));
  const auto table_path = db::database_file(base, db::drawing_table_extension);
  const auto index_path = db::database_file(base, db::drawing_index_extension);
  EXPECT_TRUE(other_station_can_lock(table_path, record_range(1)));

  ASSERT_EQ(table.table->hold_file_lock(), Status::ok);
  ASSERT_EQ(index.index->hold_file_lock(), Status::ok);
  for (int i = 0; i < 500; ++i) {
    table.table->clear_write_buffer();
    table.table->put_field(db::drawing_field::drawing_name, "D" + std::to_string(i * 37 % 500));
    WriteResult written = table.table->write_row(0, WriteMode::append);
    ASSERT_EQ(written.record_number, i + 1);
    ASSERT_EQ(index.index->add_key(db::drawing_key("", "D" + std::to_string(i * 37 % 500)), written.record_number),
              Status::ok);
    if (i == 250) {
      // Another station is kept out of records, of the whole file and of the index.
      EXPECT_FALSE(other_station_can_lock(table_path, record_range(7)));
      EXPECT_FALSE(other_station_can_lock(table_path, whole_file_range()));
      EXPECT_FALSE(other_station_can_lock(index_path, whole_file_range()));
      // The data bytes themselves are never locked.
      EXPECT_TRUE(other_station_can_lock(table_path, LockRange{0, 1000}));
    }
  }
  table.table->release_file_lock();
  index.index->release_file_lock();
  EXPECT_TRUE(other_station_can_lock(table_path, whole_file_range()));
  EXPECT_TRUE(other_station_can_lock(index_path, whole_file_range()));

  IndexCheckReport report = check_index_file(index_path);
  EXPECT_TRUE(report.passed());
  EXPECT_EQ(report.entries.size(), 500u);
  TableLibrary other_library;
  auto other = other_library.open_table(table_path);
  EXPECT_EQ(other.table->record_count().count, 500);
}

}  // namespace
}  // namespace tessary::dbase
