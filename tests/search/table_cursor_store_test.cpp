#include <gtest/gtest.h>

#include <stdexcept>

#include "db/project_record.h"
#include "db/record_store.h"
#include "db/store_scan.h"
#include "platform/dos_path.h"
#include "search/entry_texts.h"
#include "search/result_paging.h"
#include "search/scan_driver.h"
#include "search/search_fields.h"
#include "search/search_words.h"
#include "search/table_cursor.h"
#include "search_table_fixture.h"
#include "shell/program_abort.h"
#include "shell/settings.h"

namespace tessary::search {
namespace {

class ThrowingAbort final : public shell::ProgramAbort {
 public:
  [[noreturn]] void abort_program(int, std::string_view text) override { throw std::runtime_error(std::string(text)); }
};

class IgnoredMessages final : public db::StoreMessages {
 public:
  void show_message(std::string_view, std::string_view) override {}
};

// Counts the progress advances of a scan.
class RecordingProgressCount final : public ScanProgress {
 public:
  void open() override {}
  void set_percent(int percent) override { advances += percent != 0 ? 1 : 0; }
  bool input_pending() override { return false; }
  void take_input() override {}
  bool confirm_abort() override { return false; }
  void pause_ms(int) override {}
  void close() override {}
  int advances = 0;
};

class NoNotice final : public WorkingNotice {
 public:
  void show() override {}
  void hide() override {}
};

// The drawing record store's own steps as a cursor: the walk that the
// searches' reading of the table must reproduce. Its rows are read from the
// store's table one by one.
class StoreSteps final : public RecordCursor {
 public:
  StoreSteps(db::RecordStore& store, int search_field) : store_(store), search_field_(search_field) {}
  void scan_first() override { db::testing::scan_first(store_); }
  bool scan_next() override { return db::testing::scan_next(store_) != -1; }
  bool scan_previous() override { return db::testing::scan_previous(store_) != -1; }
  bool read_record(std::int32_t record_number) override { return store_.read_record(record_number) == 0; }
  std::int32_t current_record_number() const override { return store_.current_record_number(); }
  std::int32_t running_record_count() const override { return store_.record_count(); }
  std::string_view field_text(int search_field) const override {
    return record_field_text(store_.current_record(), search_field);
  }
  std::int32_t row_count() const override { return store_.drawing_table()->record_count().count; }
  std::string_view row_text(std::int32_t record_number) const override {
    dbase::Table& table = *store_.drawing_table();
    const dbase::Status read = table.read_row(record_number);
    if (read != dbase::Status::ok && read != dbase::Status::deleted) return {};
    row_text_ = table.field_view(*table_field(search_field_));
    return row_text_;
  }

 private:
  db::RecordStore& store_;
  int search_field_;
  mutable std::string row_text_;
};

// The searches read the store's open table and index; every scan and page
// must visit what the store's own steps visit.
class TableCursorStoreTest : public testing::DrawingTableTest {
 protected:
  void open_store() {
    paths_ = std::make_unique<platform::DosPaths>(platform::DriveMap::parse("C=" + directory_.string()),
                                                  directory_, 'C');
    settings_.drawing_database = "C:\\OFFICE";
    store_ = std::make_unique<db::RecordStore>(settings_, *paths_, projects_, messages_, abort_);
    store_->open_and_position();
  }

  std::unique_ptr<TableCursor> read_ahead(int field) {
    return std::make_unique<TableCursor>(store_->reading(), field);
  }

  shell::Settings settings_;
  std::unique_ptr<platform::DosPaths> paths_;
  db::ProjectState projects_;
  IgnoredMessages messages_;
  ThrowingAbort abort_;
  std::unique_ptr<db::RecordStore> store_;
};

TEST_F(TableCursorStoreTest, HardScansAndPagesAgree) {
  write(600, {7, 8, 400});
  open_store();
  for (const char* text : {"ab", "AB1", "XA", "x"}) {
    SearchState by_store;
    SearchState by_table;
    by_store.search_text = by_table.search_text = text;
    StoreSteps store_cursor(*store_, 0);
    const auto table_cursor = read_ahead(0);
    RecordingProgressCount store_steps;
    RecordingProgressCount table_steps;
    hard_scan(by_store, store_cursor, 0, store_steps);
    hard_scan(by_table, *table_cursor, 0, table_steps);
    EXPECT_EQ(by_store.hard_match_count, by_table.hard_match_count) << text;
    EXPECT_EQ(by_store.first_match, by_table.first_match) << text;
    EXPECT_EQ(by_store.last_match, by_table.last_match) << text;
    EXPECT_EQ(by_store.results.entries(), by_table.results.entries()) << text;
    EXPECT_EQ(store_steps.advances, table_steps.advances) << text;
    if (by_store.hard_match_count < 100) continue;

    NoNotice notice;
    for (PageButton button : {PageButton::bottom, PageButton::up, PageButton::up, PageButton::down, PageButton::top}) {
      int store_row = 5, table_row = 5, store_first = 5, table_first = 5;
      page_results(by_store, store_cursor, button, notice, store_first, store_row);
      page_results(by_table, *table_cursor, button, notice, table_first, table_row);
      EXPECT_EQ(by_store.results.entries(), by_table.results.entries()) << text;
      EXPECT_EQ(by_store.entry_texts, by_table.entry_texts) << text;
      EXPECT_EQ(store_row, table_row);
    }
  }
}

TEST_F(TableCursorStoreTest, SoftScansAgree) {
  write(400, {3, 200});
  open_store();
  for (const char* words : {"pump housing", "elevaton", "BELT DECK VALVES"}) {
    SearchState by_store;
    SearchState by_table;
    StoreSteps store_cursor(*store_, kDescriptionField);
    const auto table_cursor = read_ahead(kDescriptionField);
    SilentProgress progress;
    soft_scan(by_store, store_cursor, kDescriptionField, build_search_words(words), progress);
    soft_scan(by_table, *table_cursor, kDescriptionField, build_search_words(words), progress);
    EXPECT_EQ(by_store.results.entries(), by_table.results.entries()) << words;
    EXPECT_EQ(by_store.results.kept_count(), by_table.results.kept_count()) << words;
    by_store.search_field = by_table.search_field = kDescriptionField;
    build_entry_texts(by_store, store_cursor);
    build_entry_texts(by_table, *table_cursor);
    EXPECT_EQ(by_store.entry_texts, by_table.entry_texts) << words;
  }
}

}  // namespace
}  // namespace tessary::search
