// The table library against its in-memory bounds: inserting records through
// the files as the record store does, finding and stepping through the
// index, and scanning a large table.
//
// Each pair runs in the same program so the ratios are measured on the
// same machine state. Files go to the system's temporary directory.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"

namespace {

using namespace tessary::dbase;
namespace db = tessary::db;
namespace fs = std::filesystem;

constexpr int insert_count = 100'000;
constexpr int find_count = 10'000;
constexpr int scan_rows = 1'000'000;

// A directory for this run's files, removed when the program ends.
class WorkDirectory {
 public:
  WorkDirectory() : path_(fs::temp_directory_path() / ("tessary-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~WorkDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& work_directory() {
  static const WorkDirectory directory;
  return directory.path();
}

struct Drawing {
  std::string project;
  std::string name;
  std::string key;
};

// Random drawings: 40 projects, names in random order.
const std::vector<Drawing>& drawings() {
  static const std::vector<Drawing> list = [] {
    std::mt19937 random(42);
    std::vector<Drawing> result;
    result.reserve(insert_count);
    for (int i = 0; i < insert_count; ++i) {
      Drawing drawing;
      drawing.project = "PRJ" + std::to_string(random() % 40);
      char name[16];
      std::snprintf(name, sizeof name, "D%06u", static_cast<unsigned>(random() % 1'000'000));
      drawing.name = name;
      drawing.key = db::drawing_key(drawing.project, drawing.name);
      result.push_back(std::move(drawing));
    }
    return result;
  }();
  return list;
}

enum class Locking { per_operation, held };

// Appends the rows and index entries of all drawings, as the record store's
// insert does (put fields, append, add key).
void insert_all(const fs::path& base, Locking locking) {
  TableLibrary library;
  db::create_drawing_database(library, base);
  auto table = library.open_table(db::database_file(base, db::drawing_table_extension));
  auto index = library.open_index(db::database_file(base, db::drawing_index_extension));
  if (locking == Locking::held) {
    table.table->hold_file_lock();
    index.index->hold_file_lock();
  }
  for (const Drawing& drawing : drawings()) {
    table.table->clear_write_buffer();
    table.table->put_field(db::drawing_field::drawing_name, drawing.name);
    table.table->put_field(db::drawing_field::project, drawing.project);
    table.table->put_field(db::drawing_field::lookup_name, "Benchmark drawing");
    table.table->put_field(db::drawing_field::hours, 1.0);
    WriteResult written = table.table->write_row(0, WriteMode::append);
    index.index->add_key(drawing.key, written.record_number);
  }
}

void BM_InsertThroughFiles(benchmark::State& state) {
  const fs::path base = work_directory() / "INSERT";
  for (auto _ : state) insert_all(base, Locking::per_operation);
  state.SetItemsProcessed(state.iterations() * insert_count);
}
BENCHMARK(BM_InsertThroughFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertThroughFilesHoldingLocks(benchmark::State& state) {
  const fs::path base = work_directory() / "INSERTH";
  for (auto _ : state) insert_all(base, Locking::held);
  state.SetItemsProcessed(state.iterations() * insert_count);
}
BENCHMARK(BM_InsertThroughFilesHoldingLocks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertMultimap(benchmark::State& state) {
  for (auto _ : state) {
    std::multimap<std::string, int> map;
    int record = 0;
    for (const Drawing& drawing : drawings()) map.emplace(drawing.key, ++record);
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * insert_count);
}
BENCHMARK(BM_InsertMultimap)->Unit(benchmark::kMillisecond);

// The system calls no insert through the files can do without, alone: per
// insert the table's lock, length, row with its end byte, header count and
// unlock, then the index's lock, length, one leaf page and unlock. Splits
// are left out, so this is a floor below any such insert.
void BM_InsertSystemCallsAlone(benchmark::State& state) {
  const fs::path table_path = work_directory() / "CALLS.DDB";
  const fs::path index_path = work_directory() / "CALLS.NDX";
  auto lock = [](int fd, short type, int command) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 1'000'000'000;
    range.l_len = 0;
    ::fcntl(fd, command, &range);
  };
  constexpr int header_length = 32 * 15 + 33;
  constexpr int record_length = 479;
  constexpr int index_pages = 7000;
  for (auto _ : state) {
    int table = ::open(table_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    int index = ::open(index_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    std::vector<char> header(header_length, 0);
    std::vector<char> row(record_length + 1, ' ');
    row.back() = 0x1A;
    std::vector<char> page(512, 0);
    ::pwrite(table, header.data(), header.size(), 0);
    for (int number = 0; number < index_pages; ++number) ::pwrite(index, page.data(), page.size(), number * 512);
    std::mt19937 random(3);
    for (int record = 0; record < insert_count; ++record) {
      lock(table, F_WRLCK, F_OFD_SETLKW);
      benchmark::DoNotOptimize(::lseek(table, 0, SEEK_END));
      ::pwrite(table, row.data(), row.size(), header_length + static_cast<off_t>(record) * record_length);
      ::pwrite(table, header.data() + 1, 7, 1);
      lock(table, F_UNLCK, F_OFD_SETLK);
      lock(index, F_WRLCK, F_OFD_SETLKW);
      benchmark::DoNotOptimize(::lseek(index, 0, SEEK_END));
      ::pwrite(index, page.data(), page.size(), static_cast<off_t>(1 + random() % (index_pages - 1)) * 512);
      lock(index, F_UNLCK, F_OFD_SETLK);
    }
    ::close(table);
    ::close(index);
  }
  state.SetItemsProcessed(state.iterations() * insert_count);
}
BENCHMARK(BM_InsertSystemCallsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- finds and steps over a 100,000-entry index ----

const fs::path& found_database() {
  static const fs::path base = [] {
    fs::path path = work_directory() / "FIND";
    insert_all(path, Locking::held);
    return path;
  }();
  return base;
}

const std::multimap<std::string, int>& found_map() {
  static const std::multimap<std::string, int> map = [] {
    std::multimap<std::string, int> result;
    int record = 0;
    for (const Drawing& drawing : drawings()) result.emplace(drawing.key, ++record);
    return result;
  }();
  return map;
}

void BM_FindExactAndPrefixIndex(benchmark::State& state) {
  TableLibrary library;
  auto index = library.open_index(db::database_file(found_database(), db::drawing_index_extension));
  std::mt19937 random(7);
  for (auto _ : state) {
    for (int i = 0; i < find_count / 2; ++i) {
      int record = static_cast<int>(random() % insert_count);
      const Drawing& drawing = drawings()[static_cast<std::size_t>(record)];
      benchmark::DoNotOptimize(index.index->find_key(drawing.key, record + 1, FindMode::exact));
      benchmark::DoNotOptimize(index.index->find_key(drawing.key.substr(0, 8), 0, FindMode::prefix));
    }
  }
  state.SetItemsProcessed(state.iterations() * find_count);
}
BENCHMARK(BM_FindExactAndPrefixIndex)->Unit(benchmark::kMillisecond);

void BM_FindExactAndPrefixMultimap(benchmark::State& state) {
  const auto& map = found_map();
  std::mt19937 random(7);
  for (auto _ : state) {
    for (int i = 0; i < find_count / 2; ++i) {
      int record = static_cast<int>(random() % insert_count);
      const Drawing& drawing = drawings()[static_cast<std::size_t>(record)];
      // Exact: the entry with this key and record number among equal keys.
      auto range = map.equal_range(drawing.key);
      auto exact = std::find_if(range.first, range.second, [&](const auto& entry) { return entry.second == record + 1; });
      benchmark::DoNotOptimize(exact);
      benchmark::DoNotOptimize(map.lower_bound(drawing.key.substr(0, 8)));
    }
  }
  state.SetItemsProcessed(state.iterations() * find_count);
}
BENCHMARK(BM_FindExactAndPrefixMultimap)->Unit(benchmark::kMillisecond);

void BM_StepWholeIndex(benchmark::State& state) {
  TableLibrary library;
  auto index = library.open_index(db::database_file(found_database(), db::drawing_index_extension));
  for (auto _ : state) {
    std::int64_t sum = 0;
    Status status = index.index->first_entry();
    while (status == Status::ok || status == Status::boundary) {
      sum += index.index->record_number() + index.index->key()[15];
      status = index.index->next_entry();
      if (status == Status::boundary) break;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * insert_count);
}
BENCHMARK(BM_StepWholeIndex)->Unit(benchmark::kMillisecond);

void BM_StepWholeMultimap(benchmark::State& state) {
  const auto& map = found_map();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const auto& [key, record] : map) sum += record + key[15];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * insert_count);
}
BENCHMARK(BM_StepWholeMultimap)->Unit(benchmark::kMillisecond);

// ---- scanning a 1,000,000-row table ----

const fs::path& scan_table() {
  static const fs::path path = [] {
    fs::path file = work_directory() / "SCAN.DDB";
    TableLibrary library;
    auto table = library.create_table(file, db::drawing_table_layout());
    table.table->hold_file_lock();
    for (int i = 0; i < scan_rows; ++i) {
      table.table->clear_write_buffer();
      table.table->put_field(db::drawing_field::drawing_name, "D" + std::to_string(i));
      table.table->put_field(db::drawing_field::project, "PRJ" + std::to_string(i % 40));
      table.table->put_field(db::drawing_field::hours, static_cast<double>(i % 1000));
      table.table->write_row(0, WriteMode::append);
    }
    return file;
  }();
  return path;
}

void BM_ScanTable(benchmark::State& state) {
  TableLibrary library;
  auto table = library.open_table(scan_table());
  for (auto _ : state) {
    std::int64_t live = 0;
    std::int32_t count = table.table->record_count().count;
    for (std::int32_t record = 1; record <= count; ++record) {
      if (table.table->read_row(record) == Status::ok) live += table.table->field_view(db::drawing_field::project)[3];
    }
    benchmark::DoNotOptimize(live);
  }
  state.SetItemsProcessed(state.iterations() * scan_rows);
}
BENCHMARK(BM_ScanTable)->Unit(benchmark::kMillisecond);

// What `cat FILE > /dev/null` does: read the whole file with a 64K buffer.
void BM_ReadFileBytes(benchmark::State& state) {
  const fs::path& file = scan_table();
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    int fd = ::open(file.c_str(), O_RDONLY);
    std::int64_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) total += got;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * scan_rows);
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
