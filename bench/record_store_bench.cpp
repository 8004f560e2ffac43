// Opening and positioning the drawing record store, and stepping through it,
// on drawing tables of 10,000 and 1,000,000 records: both must cost the same
// whatever the table's size, since they use the index only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "db/record_store.h"
#include "db/layouts/table_layouts.h"
#include "platform/dos_path.h"
#include "shell/settings.h"

namespace {

using namespace tessary;

class BenchAbort final : public shell::ProgramAbort {
 public:
  [[noreturn]] void abort_program(int, std::string_view text) override {
    throw std::runtime_error(std::string(text));
  }
};

class SilentMessages final : public db::StoreMessages {
 public:
  void show_message(std::string_view, std::string_view) override {}
};

// One drawing database of `rows` records in a temporary directory, built once
// per size and removed at exit.
class BenchOffice {
 public:
  explicit BenchOffice(int rows) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    platform::DriveMap map;
    map.set('C', directory_);
    paths_ = std::make_unique<platform::DosPaths>(map, directory_, 'C');
    build(rows);
  }
  ~BenchOffice() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  const platform::DosPaths& paths() const { return *paths_; }

 private:
  void build(int rows) {
    dbase::TableLibrary library(15);
    const std::filesystem::path base = directory_ / "OFFICE";
    if (db::create_drawing_database(library, base) != dbase::Status::ok) {
      throw std::runtime_error("cannot create the database");
    }
    auto table = library.open_table(db::database_file(base, ".DDB"));
    auto index = library.open_index(db::database_file(base, ".NDX"));
    auto projects = library.open_table(db::database_file(base, ".PDB"));
    table.table->hold_file_lock();
    index.index->hold_file_lock();
    char project[16];
    char drawing[16];
    for (int row = 0; row < rows; ++row) {
      std::snprintf(project, sizeof project, "P%05d", row / 1000);
      std::snprintf(drawing, sizeof drawing, "D%06d", row % 1000000);
      table.table->clear_write_buffer();
      table.table->put_field(db::drawing_field::drawing_name, drawing);
      table.table->put_field(db::drawing_field::project, project);
      table.table->put_field(db::drawing_field::lookup_name, "Benchmark drawing");
      const dbase::WriteResult written = table.table->write_row(0, dbase::WriteMode::append);
      index.index->add_key(db::drawing_key(project, drawing), written.record_number);
    }
    for (int number = 0; number <= (rows - 1) / 1000; ++number) {
      std::snprintf(project, sizeof project, "P%05d", number);
      projects.table->clear_write_buffer();
      projects.table->put_field(db::project_field::name, project);
      projects.table->write_row(0, dbase::WriteMode::append);
    }
    library.close_all();
  }

  std::filesystem::path directory_;
  std::unique_ptr<platform::DosPaths> paths_;
};

BenchOffice& office(int rows) {
  static std::map<int, std::unique_ptr<BenchOffice>> offices;
  auto& slot = offices[rows];
  if (!slot) slot = std::make_unique<BenchOffice>(rows);
  return *slot;
}

struct StoreParts {
  shell::Settings settings;
  db::ProjectState projects;
  SilentMessages messages;
  BenchAbort abort;
};

void BM_OpenAndPosition(benchmark::State& state) {
  BenchOffice& bench_office = office(static_cast<int>(state.range(0)));
  StoreParts parts;
  parts.settings.drawing_database = "C:\\OFFICE";
  for (auto _ : state) {
    db::RecordStore store(parts.settings, bench_office.paths(), parts.projects, parts.messages,
                          parts.abort);
    store.open_and_position();
    benchmark::DoNotOptimize(store.current_record_number());
    store.close();
  }
}

void BM_TenThousandNextSteps(benchmark::State& state) {
  BenchOffice& bench_office = office(static_cast<int>(state.range(0)));
  StoreParts parts;
  parts.settings.drawing_database = "C:\\OFFICE";
  db::RecordStore store(parts.settings, bench_office.paths(), parts.projects, parts.messages,
                        parts.abort);
  store.open_and_position();
  const std::int32_t first = store.current_record_number();
  for (auto _ : state) {
    for (int step = 0; step < 10000; ++step) {
      // Past the last record the step reads it again: start over.
      const std::int32_t before = store.current_record_number();
      store.next_record();
      if (store.current_record_number() == before) store.read_record(first);
    }
    benchmark::DoNotOptimize(store.current_record_number());
  }
}

BENCHMARK(BM_OpenAndPosition)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenThousandNextSteps)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
