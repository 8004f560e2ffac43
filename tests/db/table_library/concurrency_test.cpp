// Several stations on one database: two processes appending rows and index
// entries at the same time lose nothing and leave a well-formed index.

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db/table_library/dbf_table.h"
#include "db/table_library/key_expression.h"
#include "db/table_library/ndx_check.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

constexpr int rows_per_station = 2000;

// One station's work, as the record store inserts: append the row, then add
// its key with the new record number. Returns the exit status of the child.
int insert_as_station(const std::filesystem::path& base, int station) {
  TableLibrary library;
  auto table = library.open_table(db::database_file(base, db::drawing_table_extension));
  auto index = library.open_index(db::database_file(base, db::drawing_index_extension));
  if (table.status != Status::ok || index.status != Status::ok) return 10;
  for (int i = 0; i < rows_per_station; ++i) {
    // Interleaved names so both stations write into the same leaves.
    std::string name = "D" + std::to_string((i * 7919) % rows_per_station * 2 + station);
    std::string project = "P" + std::to_string(i % 13);
    table.table->clear_write_buffer();
    table.table->put_field(db::drawing_field::drawing_name, name);
    table.table->put_field(db::drawing_field::project, project);
    table.table->put_field(db::drawing_field::lookup_name, "station " + std::to_string(station));
    table.table->put_field(db::drawing_field::hours, static_cast<double>(i));
    WriteResult written = table.table->write_row(0, WriteMode::append);
    if (written.status != Status::ok) return 11;
    if (index.index->add_key(db::drawing_key(project, name), written.record_number) != Status::ok) return 12;
    // Reads between writes, as a station browsing while another works.
    if (i % 50 == 0 && index.index->find_key(db::drawing_key(project, name), written.record_number, FindMode::exact) != Status::ok) {
      return 13;
    }
  }
  return library.status() == Status::ok ? 0 : 14;
}

TEST(Concurrency, TwoStationsInsertingAtOnceKeepEveryRowAndEntry) {
  test_support::TempDirectory directory;
  const auto base = directory / "SHARED";
  {
    TableLibrary library;
    ASSERT_EQ(db::create_drawing_database(library, base), Status::ok);
  }
  std::vector<pid_t> children;
  for (int station = 0; station < 2; ++station) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(insert_as_station(base, station));
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  TableLibrary library;
  auto table = library.open_table(db::database_file(base, db::drawing_table_extension));
  ASSERT_EQ(table.status, Status::ok);
  ASSERT_EQ(table.table->record_count().count, 2 * rows_per_station);
  auto size = std::filesystem::file_size(db::database_file(base, db::drawing_table_extension));
  EXPECT_EQ(size, static_cast<std::uintmax_t>(32 * 15 + 33 + 2 * rows_per_station * table.table->record_length() + 1));

  IndexCheckReport report = check_index_file(db::database_file(base, db::drawing_index_extension));
  ASSERT_TRUE(report.passed()) << report.faults.front();
  ASSERT_EQ(report.entries.size(), static_cast<std::size_t>(2 * rows_per_station));
  KeyExpression expression;
  ASSERT_EQ(KeyExpression::compile(db::drawing_index_expression, table.table->fields(), expression), Status::ok);
  std::set<std::uint32_t> records;
  for (const IndexEntryRecord& entry : report.entries) {
    ASSERT_EQ(table.table->read_row(static_cast<std::int32_t>(entry.record_number)), Status::ok);
    EXPECT_EQ(expression.build(table.table->read_row_bytes()), entry.key);
    records.insert(entry.record_number);
  }
  EXPECT_EQ(records.size(), static_cast<std::size_t>(2 * rows_per_station));
}

// Adds keys, removes every other one again and walks the index meanwhile.
int churn_as_station(const std::filesystem::path& path, int station) {
  TableLibrary library;
  auto index = library.open_index(path);
  if (index.status != Status::ok) return 10;
  for (int i = 0; i < 1500; ++i) {
    std::string key = db::drawing_key("P" + std::to_string(i % 7), "D" + std::to_string(i * 7919 % 1500));
    std::int32_t record = station * 10000 + i + 1;
    if (index.index->add_key(key, record) != Status::ok) return 11;
    if (i % 2 == 1) {
      std::string earlier = db::drawing_key("P" + std::to_string((i - 1) % 7), "D" + std::to_string((i - 1) * 7919 % 1500));
      if (index.index->remove_key(earlier, record - 1) != Status::ok) return 12;
    }
    if (i % 100 == 0) {
      // A walk over a tree the other station is changing ends and stays in order.
      std::string last;
      int steps = 0;
      for (Status step = index.index->first_entry(); step == Status::ok || steps == 0;
           step = index.index->next_entry()) {
        if (std::string(index.index->key()) < last) return 13;
        last = std::string(index.index->key());
        if (++steps > 100000) return 14;
      }
      if (is_failure(library.status())) return 15;
    }
  }
  return library.status() == Status::ok ? 0 : 16;
}

TEST(Concurrency, TwoStationsAddingAndRemovingKeepTheIndexWellFormed) {
  test_support::TempDirectory directory;
  const auto path = directory / "CHURN.NDX";
  {
    TableLibrary library;
    ASSERT_EQ(library.create_index(path, db::drawing_index_definition()).status, Status::ok);
  }
  std::vector<pid_t> children;
  for (int station = 0; station < 2; ++station) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(churn_as_station(path, station));
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  IndexCheckReport report = check_index_file(path);
  ASSERT_TRUE(report.passed()) << report.faults.front();
  std::set<std::uint32_t> records;
  for (const IndexEntryRecord& entry : report.entries) records.insert(entry.record_number);
  std::set<std::uint32_t> expected;
  for (int station = 0; station < 2; ++station) {
    for (int i = 1; i < 1500; i += 2) expected.insert(static_cast<std::uint32_t>(station * 10000 + i + 1));
  }
  EXPECT_EQ(records, expected);
}

// Keys and record numbers of one whole index: `count` entries whose keys
// and record numbers depend on `variant`.
struct EntrySet {
  std::string keys;
  std::vector<std::int32_t> records;
};

EntrySet entry_set(int variant, int count) {
  EntrySet set;
  for (int i = 0; i < count; ++i) {
    set.keys += db::drawing_key("P" + std::to_string(i % 11), "V" + std::to_string(variant) + "-" + std::to_string(i * 7919 % count));
    set.records.push_back(variant * 100000 + i + 1);
  }
  return set;
}

// The record order the index gives for `set`, read through one library.
std::vector<std::int32_t> order_of(const std::filesystem::path& path, const EntrySet& set) {
  TableLibrary library;
  auto index = library.open_index(path);
  std::vector<std::int32_t> order;
  if (index.status != Status::ok || index.index->rebuild(set.keys, set.records) != Status::ok ||
      index.index->read_order(order) != Status::ok) {
    ADD_FAILURE() << "cannot rebuild " << path;
  }
  return order;
}

// A reindex at one station while another reads the whole order (a search),
// in a deterministic form: the rebuilding station holds the index's lock
// with the file half written when the reader starts. The reader waits for
// the lock and then reads the whole new index, never the half-written one.
TEST(Concurrency, AReaderWaitsForAReindexAndReadsItWhole) {
  test_support::TempDirectory directory;
  const auto path = directory / "REBUILT.NDX";
  {
    TableLibrary library;
    ASSERT_EQ(library.create_index(path, db::drawing_index_definition()).status, Status::ok);
  }
  const EntrySet before = entry_set(1, 3000);
  const EntrySet after = entry_set(2, 1700);
  const std::vector<std::int32_t> expected = order_of(path, after);
  order_of(path, before);

  // The reader opens the index and says so, then waits for the go.
  int ready[2] = {-1, -1};
  int go[2] = {-1, -1};
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    TableLibrary reading;
    auto opened = reading.open_index(path);
    char byte = 0;
    if (opened.status != Status::ok || write(ready[1], "r", 1) != 1 || read(go[0], &byte, 1) != 1) _exit(10);
    std::vector<std::int32_t> order;
    if (opened.index->read_order(order) != Status::ok) _exit(11);
    _exit(order == expected ? 0 : 12);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  TableLibrary library;
  auto index = library.open_index(path);
  ASSERT_EQ(index.status, Status::ok);
  ASSERT_EQ(index.index->hold_file_lock(), Status::ok);
  {
    // The first leaves overwritten, the header not yet: what a reader
    // without the lock would meet in the middle of a rebuild.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(512);
    const std::string half_written(512 * 40, '\x7f');
    file.write(half_written.data(), static_cast<std::streamsize>(half_written.size()));
  }
  ASSERT_EQ(write(go[1], "g", 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int status = 0;
  EXPECT_EQ(waitpid(reader, &status, WNOHANG), 0) << "the reader did not wait for the lock";
  ASSERT_EQ(index.index->rebuild(after.keys, after.records), Status::ok);
  index.index->release_file_lock();
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

}  // namespace
}  // namespace tessary::dbase
