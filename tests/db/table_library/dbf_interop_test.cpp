// Tables shared with another dBASE implementation (python3-dbf): what we
// write it reads row for row, and what it writes we read.

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "db/table_library/dbf_table.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "support/python_dbf.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

using test_support::python_dbf_available;
using test_support::read_with_python_dbf;
using test_support::run_dbf_interop;

// Strips blanks only, from the end only. Text that is empty or all blanks gives an empty string,
// so a padded character field and the shorter value that was put into it compare equal once both
// have gone through here.
std::string rtrim(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

TEST(Interop, PythonDbfReadsOurDrawingTableRowForRow) {
  if (!python_dbf_available()) GTEST_SKIP() << "python3-dbf is not installed (apt-get install python3-dbf)";
  test_support::TempDirectory directory;
  TableLibrary library;
  auto [status, table] = library.create_table(directory / "DRAWINGS.DBF", db::drawing_table_layout());
  ASSERT_EQ(status, Status::ok);
  // Each row needs one value per drawing field, in layout order, because the loop below indexes it
  // by field number. Numbers are compared as text at the end, so write them as the reader returns
  // them, "0" and not "". The last row holds long values that must be stored whole: a cut would
  // fail the put.
  const std::vector<std::vector<std::string>> rows = {
      {"PS-101", "PUMPS", "General arrangement pump hall", "26", "40", "12", "General arrangement, plan", "Pump hall",
       "J. Harding", "Mechanical", "Issued", "1993-04-15", "D", "Rev D: pump 3 moved.", "C:\\PLANS\\PUMPS\\"},
      {"BR-010", "BRIDGE7", "Deck, \"span\" 24 m", "0", "0", "0", "", "", "", "", "", "", "", "", "@Project"},
      {"GONE", "PUMPS", "Withdrawn", "1", "2", "3", "x", "", "", "", "", "", "", "", ""},
      {"A", "B", "", "32767", "59", "59", std::string(100, 'd'), "", "", "", "", "", "", std::string(100, 'n'),
       std::string(127, 'p')},
  };
  for (const auto& row : rows) {
    table->clear_write_buffer();
    for (int field = 0; field < db::drawing_field::count; ++field) {
      const std::string& value = row[static_cast<std::size_t>(field)];
      // The numeric overload of put_field is used for hours to seconds. std::stod throws on an
      // empty string, so those three columns can't be left blank in the rows.
      Status put = (field >= db::drawing_field::hours && field <= db::drawing_field::seconds)
                       ? table->put_field(field, std::stod(value))
                       : table->put_field(field, value);
      ASSERT_EQ(put, Status::ok);
    }
    ASSERT_EQ(table->write_row(0, WriteMode::append).status, Status::ok);
  }
  // Record numbers start at 1, so record 3 is rows[2], the "GONE" row; the loop below checks for
  // that with record == 2.
  ASSERT_EQ(table->mark_deleted(3), Status::ok);
  // Close before the other reader runs, so that it sees the finished file.
  ASSERT_EQ(table->close(), Status::ok);

  bool read = false;
  const std::vector<test_support::DbfRow> read_back = read_with_python_dbf(directory / "DRAWINGS.DBF", &read);
  // Checked first, so that a reader that failed to run isn't mistaken for an empty table.
  ASSERT_TRUE(read);
  // The deleted row is counted too: marking leaves it in the file.
  ASSERT_EQ(read_back.size(), rows.size());
  for (std::size_t record = 0; record < rows.size(); ++record) {
    SCOPED_TRACE("row " + std::to_string(record + 1));
    EXPECT_EQ(read_back[record].deleted, record == 2);
    ASSERT_EQ(read_back[record].fields.size(), rows[record].size());
    for (std::size_t field = 0; field < rows[record].size(); ++field) {
      EXPECT_EQ(rtrim(read_back[record].fields[field]), rtrim(rows[record][field]));
    }
  }
}

TEST(Interop, WeReadATableThatPythonDbfWrote) {
  if (!python_dbf_available()) GTEST_SKIP() << "python3-dbf is not installed (apt-get install python3-dbf)";
  test_support::TempDirectory directory;
  std::string output;
  // The helper must end with exit code 0 before there is a PARTS.DBF to open.
  ASSERT_EQ(run_dbf_interop("write " + test_support::quoted_path(directory / "PARTS.DBF"), output), 0);
  TableLibrary library;
  auto [status, table] = library.open_table(directory / "PARTS.DBF");
  ASSERT_EQ(status, Status::ok);
  ASSERT_EQ(table->field_count(), 4);
  EXPECT_EQ(table->fields()[2].name, "PRICE");
  EXPECT_EQ(table->fields()[2].decimals, 2);
  struct Row {
    Status status;
    const char* name;
    double quantity;
    double price;
    const char* date;
  };
  // The expected rows in file order. A blank date is eight spaces, not an empty string, because
  // field_view is compared at full field width without trimming.
  const Row expected[] = {
      {Status::ok, "Hex bolt", 12, 3.5, "19930401"},
      {Status::ok, "Washer", -7, 0.25, "        "},
      {Status::ok, "Nut", 0, 0, "20011231"},
      {Status::deleted, "Gone", 1, 1, "        "},
  };
  ASSERT_EQ(table->record_count().count, 4);
  for (int record = 1; record <= 4; ++record) {
    const Row& row = expected[record - 1];
    SCOPED_TRACE(row.name);
    // A deleted row returns Status::deleted but is still loaded, so the field checks below run for
    // it as well.
    ASSERT_EQ(table->read_row(record), row.status);
    std::string text;
    ASSERT_EQ(table->get_field(0, text), Status::ok);
    EXPECT_EQ(rtrim(text), row.name);
    // No expected value is -1, so a get_field that leaves its output alone fails the comparison,
    // even in the row whose numbers are 0.
    double quantity = -1;
    double price = -1;
    table->get_field(1, quantity);
    table->get_field(2, price);
    EXPECT_EQ(quantity, row.quantity);
    EXPECT_DOUBLE_EQ(price, row.price);
    EXPECT_EQ(table->field_view(3), row.date);
  }
  // Our append to their table is read back by them too.
  table->clear_write_buffer();
  ASSERT_EQ(table->put_field(0, "Rivet"), Status::ok);
  ASSERT_EQ(table->put_field(1, 40.0), Status::ok);
  ASSERT_EQ(table->put_field(2, 0.1), Status::ok);
  ASSERT_EQ(table->put_field(3, "19990909"), Status::ok);
  // The deleted fourth record keeps its number, so the append becomes record 5 and doesn't reuse
  // the slot.
  ASSERT_EQ(table->write_row(0, WriteMode::append).record_number, 5);
  table->close();
  ASSERT_EQ(run_dbf_interop("read " + test_support::quoted_path(directory / "PARTS.DBF"), output), 0);
  // The helper prints one line per record: L or D for live or deleted, then the fields between
  // tabs. "Rivet" comes back padded to ten characters, and 0.1 as 0.10 because PRICE has two
  // decimals.
  EXPECT_NE(output.find("L\tRivet     \t40\t0.10\t19990909\n"), std::string::npos) << output;
  // The append must leave earlier rows as they were: "Gone" is still deleted, and its blank date
  // prints as "-".
  EXPECT_NE(output.find("D\tGone      \t1\t1.00\t-\n"), std::string::npos) << output;
}

}  // namespace
}  // namespace tessary::dbase
