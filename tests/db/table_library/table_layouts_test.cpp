// The drawing database files as created: the field positions, types and
// widths the program relies on, and the index key.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/table_library/dbf_table.h"
#include "db/table_library/file_bytes.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "support/temp_directory.h"

namespace tessary::dbase {
namespace {

struct Expected {
  const char* name;
  FieldType type;
  int width;
};

void expect_fields(Table& table, const std::vector<Expected>& expected) {
  ASSERT_EQ(table.field_count(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(table.fields()[i].name, expected[i].name);
    EXPECT_EQ(table.fields()[i].type, expected[i].type);
    EXPECT_EQ(table.fields()[i].width, expected[i].width);
    EXPECT_EQ(table.fields()[i].decimals, 0);
  }
}

constexpr FieldType C = FieldType::character;
constexpr FieldType N = FieldType::numeric;

TEST(TableLayouts, DrawingDatabaseFilesHaveTheirFields) {
  test_support::TempDirectory directory;
  TableLibrary library;
  ASSERT_EQ(db::create_drawing_database(library, directory / "OFFICE"), Status::ok);
  EXPECT_EQ(library.open_file_count(), 0);  // created and closed

  auto drawings = library.open_table(directory / "OFFICE.DDB");
  ASSERT_EQ(drawings.status, Status::ok);
  expect_fields(*drawings.table, {{"DWGNAME", C, 8}, {"PROJECT", C, 8}, {"LOOKUP", C, 30}, {"HOURS", N, 5},
                                  {"MINUTES", N, 2}, {"SECONDS", N, 2}, {"DESCRIPT", C, 100}, {"GEN1", C, 16},
                                  {"GEN2", C, 16}, {"GEN3", C, 16}, {"GEN4", C, 16}, {"GEN5", C, 16},
                                  {"GEN6", C, 16}, {"NOTES", C, 100}, {"DWGPATH", C, 127}});
  EXPECT_EQ(drawings.table->record_length(), 479);
  EXPECT_EQ(drawings.table->record_count().count, 0);

  auto projects = library.open_table(directory / "OFFICE.PDB");
  ASSERT_EQ(projects.status, Status::ok);
  std::vector<Expected> project_fields = {{"PROJECT", C, 8}, {"DRIVE", C, 1}};
  static const char* names[] = {"DESC1", "DIR1", "DESC2", "DIR2", "DESC3", "DIR3",
                                "DESC4", "DIR4", "DESC5", "DIR5", "DESC6", "DIR6"};
  for (int i = 0; i < 12; ++i) project_fields.push_back({names[i], C, i % 2 == 0 ? 40 : 8});
  expect_fields(*projects.table, project_fields);

  auto index = library.open_index(directory / "OFFICE.NDX");
  ASSERT_EQ(index.status, Status::ok);
  EXPECT_EQ(index.index->expression(), "PROJECT+DWGNAME");
  EXPECT_EQ(index.index->key_length(), 16);
  EXPECT_EQ(index.index->keys_per_page(), 21);
  EXPECT_EQ(index.index->uniqueness(), Uniqueness::duplicates_allowed);
  EXPECT_EQ(index.index->first_entry(), Status::index_empty);
}

TEST(TableLayouts, TimeLogHasSixCharacterFields) {
  test_support::TempDirectory directory;
  TableLibrary library;
  ASSERT_EQ(db::create_time_log(library, directory / "OFFICE.TIM"), Status::ok);
  auto log = library.open_table(directory / "OFFICE.TIM");
  ASSERT_EQ(log.status, Status::ok);
  expect_fields(*log.table,
                {{"PROJECT", C, 8}, {"DRAWING", C, 8}, {"START", C, 28}, {"END", C, 28}, {"DIFF", C, 12}, {"NOTES", C, 100}});
}

TEST(TableLayouts, DrawingKeyIsProjectThenNameEachPaddedToEight) {
  EXPECT_EQ(db::drawing_key("PUMPS", "PS-101"), "PUMPS   PS-101  ");
  EXPECT_EQ(db::drawing_key("PUMPS   ", "PS-101  "), "PUMPS   PS-101  ");
  EXPECT_EQ(db::drawing_key("LONGPROJECT", "LONGNAME1"), "LONGPROJLONGNAME");
  EXPECT_EQ(db::drawing_key(std::string("AB\0CD", 5), ""), "AB              ");  // a text ends at its terminator
  EXPECT_EQ(db::database_file("/srv/cad/TESSARY", db::drawing_index_extension), "/srv/cad/TESSARY.NDX");
}

}  // namespace
}  // namespace tessary::dbase
