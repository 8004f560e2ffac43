// A drawing database in a scratch directory for the cursor tests, written
// by the table library, and the plain index-order scan to compare with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"

namespace tessary::search::testing {

namespace fs = std::filesystem;
using dbase::Status;

// A drawing database in a scratch directory, written by the table library:
// rows in random order, some names in lower case, one project changing the
// key order, and rows marked deleted with their index entries kept (the
// store then looks at the record before again).
class DrawingTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = scratch_.path();
    base_ = directory_ / "OFFICE";
  }

  void write(int rows, const std::vector<int>& deleted_rows) {
    dbase::TableLibrary library;
    ASSERT_EQ(db::create_drawing_database(library, base_), Status::ok);
    dbase::OpenedTable table = library.open_table(db::database_file(base_, db::drawing_table_extension));
    dbase::OpenedIndex index = library.open_index(db::database_file(base_, db::drawing_index_extension));
    ASSERT_TRUE(table.table && index.index);
    const char* words[] = {"PUMP", "HOUSING", "VALVE", "ELEVATION", "SECTION", "DECK", "CONVEYOR", "BELT"};
    std::mt19937 random(7);
    for (int row = 1; row <= rows; ++row) {
      std::string name = (row % 3 == 0 ? "ab" : row % 3 == 1 ? "AB" : "XA") + std::to_string(random() % 100000);
      const std::string project = row % 5 == 0 ? "DAM3" : "BRIDGE7";
      std::string description;
      for (int w = 0; w < 4; ++w) description += std::string(words[random() % 8]) + " ";
      table.table->clear_write_buffer();
      table.table->put_field(db::drawing_field::drawing_name, name);
      table.table->put_field(db::drawing_field::project, project);
      table.table->put_field(db::drawing_field::lookup_name, "Lookup " + std::to_string(row));
      table.table->put_field(db::drawing_field::description, description);
      const dbase::WriteResult written = table.table->write_row(0, dbase::WriteMode::append);
      ASSERT_EQ(written.status, Status::ok);
      ASSERT_EQ(index.index->add_key(db::drawing_key(project, name), written.record_number), Status::ok);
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
    opened->table = opened->library.open_table(db::database_file(base_, db::drawing_table_extension)).table;
    opened->index = opened->library.open_index(db::database_file(base_, db::drawing_index_extension)).index;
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

  ::tessary::test_support::TempDirectory scratch_{"tessary-search"};
  fs::path directory_;
  fs::path base_;
};

}  // namespace tessary::search::testing
