// A row's lock held across a read and a write, as an update of a shared row
// does: another process that wants the row waits, and reads it as the holder
// left it.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db/layouts/table_layouts.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/file_lock.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

std::filesystem::path make_table(const std::filesystem::path& base, int rows) {
  TableLibrary library;
  EXPECT_EQ(db::create_drawing_database(library, base), Status::ok);
  auto table = library.open_table(db::database_file(base, db::drawing_table_extension));
  for (int row = 1; row <= rows; ++row) {
    table.table->clear_write_buffer();
    table.table->put_field(db::drawing_field::drawing_name, "D" + std::to_string(row));
    table.table->put_field(db::drawing_field::lookup_name, "first");
    EXPECT_EQ(table.table->write_row(0, WriteMode::append).status, Status::ok);
  }
  return db::database_file(base, db::drawing_table_extension);
}

std::string lookup(Table& table) {
  std::string text;
  table.get_field(db::drawing_field::lookup_name, text);
  return text.substr(0, text.find(' '));
}

TEST(RowLock, AnotherProcessWaitsForTheHeldRowAndReadsWhatTheHolderWrote) {
  test_support::TempDirectory directory;
  const auto path = make_table(directory / "SHARED", 3);
  int ready[2];
  int go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TableLibrary library;
    auto table = library.open_table(path);
    if (!table.table || table.table->hold_row_lock(2) != Status::ok) _exit(10);
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(11);
    usleep(100'000);  // the parent is waiting for the row by now
    if (table.table->read_row(2) != Status::ok) _exit(12);
    table.table->clear_write_buffer();
    table.table->put_field(db::drawing_field::drawing_name, "D2");
    table.table->put_field(db::drawing_field::lookup_name, "second");
    if (table.table->write_row(2, WriteMode::overwrite).status != Status::ok) _exit(13);
    table.table->release_row_lock();
    _exit(0);
  }
  TableLibrary library;
  auto table = library.open_table(path);
  ASSERT_TRUE(table.table);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  // Read while the other process holds the row: readers are never kept out.
  ASSERT_EQ(table.table->read_row(2), Status::ok);
  EXPECT_EQ(lookup(*table.table), "first");
  ASSERT_EQ(write(go[1], &byte, 1), 1);
  ASSERT_EQ(table.table->hold_row_lock(2), Status::ok);
  ASSERT_EQ(table.table->read_row(2), Status::ok);
  EXPECT_EQ(lookup(*table.table), "second");
  table.table->release_row_lock();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(RowLock, TheHolderWritesAndMarksItsRowWithoutWaitingForItself) {
  test_support::TempDirectory directory;
  const auto path = make_table(directory / "SHARED", 3);
  TableLibrary library;
  auto table = library.open_table(path);
  ASSERT_EQ(table.table->hold_row_lock(2), Status::ok);
  EXPECT_EQ(table.table->hold_row_lock(3), Status::lock_failed);  // one row at a time, a failure
  library.reset_status();
  ASSERT_EQ(table.table->read_row(2), Status::ok);
  table.table->put_field(db::drawing_field::lookup_name, "held");
  EXPECT_EQ(table.table->write_row(2, WriteMode::overwrite).status, Status::ok);
  EXPECT_EQ(table.table->mark_deleted(2), Status::ok);
  // Other rows still take their own locks.
  EXPECT_EQ(table.table->write_row(3, WriteMode::overwrite).status, Status::ok);
  table.table->release_row_lock();
  EXPECT_EQ(table.table->read_row(2), Status::deleted);
  EXPECT_EQ(lookup(*table.table), "held");
  EXPECT_EQ(library.status(), Status::ok);
  EXPECT_TRUE(table.table->writable());
}

// Rows read in blocks, as a search reads them ahead: the stored bytes of
// each, and a row lock the handle holds inside the block stays exclusive
// while the rows around it are free again afterwards.
TEST(RowLock, RowsReadInABlockAreTheStoredRowsAndLeaveTheHeldRowLocked) {
  test_support::TempDirectory directory;
  const auto path = make_table(directory / "SHARED", 5);
  TableLibrary library;
  auto table = library.open_table(path);
  ASSERT_TRUE(table.table);
  ASSERT_EQ(table.table->mark_deleted(4), Status::ok);
  ASSERT_EQ(table.table->record_count().count, 5);
  std::string expected;
  for (std::int32_t row = 2; row <= 4; ++row) {
    table.table->read_row(row);
    expected += table.table->read_row_bytes();
  }
  ASSERT_EQ(table.table->hold_row_lock(3), Status::ok);
  std::vector<char> rows(1, 'x');
  ASSERT_EQ(table.table->read_rows(2, 3, rows), Status::ok);
  const std::string seen(rows.data(), rows.size());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(seen[2 * static_cast<std::size_t>(table.table->record_length())], '*');  // row 4, marked deleted

  const int other = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  EXPECT_FALSE(lock_range(other, record_range(3), LockKind::shared, LockWait::try_once));
  for (const std::int32_t row : {2, 4}) {
    EXPECT_TRUE(lock_range(other, record_range(row), LockKind::exclusive, LockWait::try_once)) << row;
    unlock_range(other, record_range(row));
  }
  ::close(other);
  table.table->release_row_lock();

  struct Refused {
    std::int32_t first;
    std::int32_t count;
  };
  for (const Refused refused : {Refused{0, 2}, Refused{5, 2}, Refused{6, 1}, Refused{1, 0}}) {
    std::vector<char> untouched;
    EXPECT_EQ(table.table->read_rows(refused.first, refused.count, untouched), Status::bad_record_number)
        << refused.first << " " << refused.count;
    EXPECT_TRUE(untouched.empty());
  }
  EXPECT_EQ(library.status(), Status::ok);  // a refused read records nothing
}

}  // namespace
}  // namespace tessary::dbase
