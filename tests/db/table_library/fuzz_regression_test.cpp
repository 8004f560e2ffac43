// Inputs kept from fuzzing the two readers: each must open (or be refused)
// and survive a walk, finds and changes with a status, never a crash.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "db/table_library/dbf_table.h"
#include "db/table_library/file_bytes.h"
#include "db/table_library/ndx_check.h"
#include "db/table_library/ndx_index.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

namespace fs = std::filesystem;

fs::path regressions() { return fs::path(TESSARY_SOURCE_DIR) / "tests/db/table_library/fuzz_regressions"; }

void exercise_index(const fs::path& path) {
  check_index_file(path);
  TableLibrary library;
  auto [status, index] = library.open_index(path);
  if (status != Status::ok) return;
  int steps = 0;
  for (Status step = index->first_entry(); step == Status::ok || (steps == 0 && step == Status::boundary);
       step = index->next_entry()) {
    ASSERT_LT(++steps, 1'000'000);
  }
  library.reset_status();
  std::string key(static_cast<std::size_t>(index->key_length()), 'M');
  index->find_key(key, 5, FindMode::exact);
  library.reset_status();
  for (int i = 0; i < 40; ++i) {
    key[0] = static_cast<char>('A' + i % 26);
    index->add_key(key, i + 1);
    library.reset_status();
  }
  for (int i = 0; i < 40; i += 3) {
    key[0] = static_cast<char>('A' + i % 26);
    index->remove_key(key, i + 1);
    library.reset_status();
  }
  index->close();
  check_index_file(path);
}

void exercise_table(const fs::path& path) {
  TableLibrary library;
  auto [status, table] = library.open_table(path);
  if (status != Status::ok) return;
  std::int32_t count = table->record_count().count;
  std::string text;
  for (std::int32_t record = 0; record <= count + 1; ++record) {
    table->read_row(record);
    for (int field = 0; field < table->field_count(); ++field) table->get_field(field, text);
    library.reset_status();
  }
  for (int field = 0; field < table->field_count(); ++field) {
    table->put_field(field, "FUZZ");
    if (table->fields()[static_cast<std::size_t>(field)].type == FieldType::numeric) table->put_field(field, -12.5);
  }
  library.reset_status();
  const WriteResult written = table->write_row(0, WriteMode::append);
  library.reset_status();
  EXPECT_EQ(table->record_count().count, count + 1);
  // The row holds what was put, never bytes from beside a buffer.
  ASSERT_EQ(table->read_row(written.record_number), Status::ok);
  EXPECT_EQ(table->read_row_bytes().find('\0'), std::string_view::npos);
}

// A drawing table whose HOURS field is N(70,66), far outside dBASE III's
// limits: formatting a number for it once wrote a NUL and stack bytes into
// the row. The table is refused at open.
TEST(FuzzRegressions, ANumericFieldBeyondTheLimitsIsRefused) {
  TableLibrary library;
  EXPECT_EQ(library.open_table(regressions() / "numeric_field_70_66.dbf").status, Status::bad_field_definition);
}

TEST(FuzzRegressions, EveryKeptInputEndsWithAStatus) {
  ASSERT_TRUE(fs::is_directory(regressions()));
  test_support::TempDirectory directory;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(regressions())) {
    SCOPED_TRACE(entry.path().filename().string());
    // Work on a copy: the changes must not touch the kept file.
    fs::path copy = directory / entry.path().filename().string();
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    if (entry.path().extension() == ".ndx") exercise_index(copy);
    if (entry.path().extension() == ".dbf") exercise_table(copy);
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tessary::dbase
