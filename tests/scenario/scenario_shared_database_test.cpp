// What a station does with a shared drawing database it cannot use as it
// stands: a share it may only read, tables of another layout, and a total
// time beyond what a record holds.
#include <cstdlib>
#include <vector>

#include "scenario/scenario_station_fixture.h"
#include "shell/message_texts.h"

namespace tessary::scenario::stations {
namespace {

using dbase::Status;
namespace texts = shell::shared_database_text;

constexpr char kDrawings[] =
    "DWGNAME,PROJECT,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,GEN1,NOTES,DWGPATH\n"
    "BR-002,BRIDGE7,Deck details,1,5,0,Deck reinforcement,Deck,,C:\\PLANS\n"
    "BR-001,BRIDGE7,Location and survey,32766,30,0,Location plan,General,Survey 11/92,C:\\PLANS\n"
    "DM-100,DAM3,Spillway,0,0,9,,Spillway,,C:\\PLANS\n";
constexpr char kProjects[] = "PROJECT,DRIVE,DESC1,DIR1\nBRIDGE7,C,Bridge 7,BRIDGE7\nDAM3,C,Dam 3,DAM3\n";

using SharedDatabase = StationsTest;

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(SharedDatabase, AReadOnlyShareIsBrowsedAndEveryChangeIsRefusedBeforeItsForm) {
  if (std::system("unshare -rm true > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no user namespaces here to mount the office read-only";
  }
  make_office(kDrawings, kProjects);
  // A pending check-out that cannot be checked in here.
  office().write_file("OFFICE.CIO", store::checkout_bytes("BRIDGE7", "BR-001",
                                                          store::now_seconds() - 3600, 2));
  const std::string before = file_bytes(office_file("OFFICE.DDB")) + file_bytes(office_file("OFFICE.NDX")) +
                             file_bytes(office_file("OFFICE.PDB")) + file_bytes(office_file("OFFICE.CIO"));
  const auto station_a = station("ST01");
  const std::string directory = office().directory().string();
  station_a->set_command_prefix({"unshare", "-rm", "sh", "-c",
                                 "mount --bind '" + directory + "' '" + directory + "' && mount -o remount,bind,ro '" +
                                     directory + "' '" + directory + "' && exec \"$0\" \"$@\""});
  const ScenarioResult result = station_a->run(
      std::string("key Enter\nkey Enter\n") + kRecordWindow +
      "key N\nkey D\nkey E\nkey Enter\nkey D\nkey N\nkey Enter\nkey D\nkey D\nkey Enter\n"
      "key D\nkey P\nkey Enter\ntext after.txt\nkey Escape\n" + kQuit);

  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_EQ(count_messages(result, "Warning:", texts::kReadOnlyNotice), 1) << result.output();
  EXPECT_EQ(count_messages(result, "Warning:",
                           "The drawing database can only be read at this station.\n"
                           "Drawing BR-001 cannot be checked in."),
            1)
      << result.output();
  EXPECT_EQ(count_messages(result, "Warning:", texts::kReadOnlyRefusal), 4) << result.output();
  EXPECT_TRUE(result.events("alert").empty()) << result.output();
  EXPECT_TRUE(result.events("form").empty()) << result.output();
  EXPECT_TRUE(result.events("list").empty()) << result.output();
  // Started at the checked-out drawing, then Next.
  EXPECT_TRUE(Scenario::contains_text(station_a->screen_texts("after.txt"), " BR-002  "));
  EXPECT_EQ(file_bytes(office_file("OFFICE.DDB")) + file_bytes(office_file("OFFICE.NDX")) +
                file_bytes(office_file("OFFICE.PDB")) + file_bytes(office_file("OFFICE.CIO")),
            before);
}

TEST_F(SharedDatabase, TablesOfAnotherLayoutAreRefusedNamingTheField) {
  struct Case {
    const char* what;
    int drawing_field = -1;  // changed to C(5) in the drawing table
    int project_field = -1;  // changed to C(30) in the project table
    const char* index_expression = "PROJECT+DWGNAME";
    const char* text;
  };
  const Case cases[] = {
      {"a character HOURS", 3, -1, "PROJECT+DWGNAME",
       "OFFICE.DDB cannot be used:\nfield 4, HOURS, is C(5); it must be numeric."},
      {"a narrower LOOKUP", 2, -1, "PROJECT+DWGNAME",
       "OFFICE.DDB cannot be used:\nfield 3, LOOKUP, is C(5); it must be C(30)."},
      {"a narrower DESC1", -1, 2, "PROJECT+DWGNAME",
       "OFFICE.PDB cannot be used:\nfield 3, DESC1, is C(30); it must be C(40)."},
      {"an index by drawing name first", -1, -1, "DWGNAME+PROJECT",
       "OFFICE.NDX cannot be used:\nits key is DWGNAME+PROJECT; it must be PROJECT+DWGNAME."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    make_office(kDrawings, kProjects);
    {
      dbase::TableLibrary library;
      std::vector<dbase::FieldDefinition> drawings(db::drawing_table_layout().begin(),
                                                   db::drawing_table_layout().end());
      if (test.drawing_field >= 0) {
        drawings[static_cast<std::size_t>(test.drawing_field)].type = dbase::FieldType::character;
        drawings[static_cast<std::size_t>(test.drawing_field)].width = 5;
      }
      std::vector<dbase::FieldDefinition> projects(db::project_table_layout().begin(),
                                                   db::project_table_layout().end());
      if (test.project_field >= 0) projects[static_cast<std::size_t>(test.project_field)].width = 30;
      dbase::IndexDefinition index = db::drawing_index_definition();
      index.expression = test.index_expression;
      auto table = library.create_table(office_file("OFFICE.DDB"), drawings);
      auto ndx = library.create_index(office_file("OFFICE.NDX"), index);
      auto project_table = library.create_table(office_file("OFFICE.PDB"), projects);
      ASSERT_TRUE(table.table && ndx.index && project_table.table);
      table.table->clear_write_buffer();
      table.table->put_field(db::drawing_field::drawing_name, "BR-001");
      table.table->put_field(db::drawing_field::project, "BRIDGE7");
      ASSERT_EQ(table.table->write_row(0, dbase::WriteMode::append).status, Status::ok);
      ASSERT_EQ(ndx.index->add_key(db::drawing_key("BRIDGE7", "BR-001"), 1), Status::ok);
      library.close_all();
    }
    const std::string before = file_bytes(office_file("OFFICE.DDB"));
    const auto station_a = station("ST01");
    const ScenarioResult result = station_a->run(std::string("key Enter\nkey Enter\n") + kRecordWindow + "key D\nkey E\nkey Alt+O\n" + kQuit);
    EXPECT_EQ(result.exit_code, 255) << result.output();
    EXPECT_EQ(count_messages(result, "Error:", test.text), 1) << result.output();
    EXPECT_TRUE(result.events("form").empty()) << result.output();
    EXPECT_EQ(file_bytes(office_file("OFFICE.DDB")), before);
  }
}

// An index a killed rebuild left marked, or whose root page is damaged, is
// refused at start with the way out, never shown as a short list.
TEST_F(SharedDatabase, AnIndexLeftHalfRebuiltIsRefusedNamingReindex) {
  struct Case {
    const char* what;
    std::size_t offset;  // of the byte set in the index
    bool in_root;        // the offset counts from the root page
    char value;
    const char* problem;
  };
  const Case cases[] = {
      {"root 0, as a rebuild leaves it until it is done", 0, false, 0, "index left half rebuilt"},
      {"a root counting more keys than a page holds", 0, true, 100, "index page damaged"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    make_office(kDrawings, kProjects);
    std::string index = file_bytes(office_file("OFFICE.NDX"));
    const std::size_t root = static_cast<unsigned char>(index[0]);
    index[test.offset + (test.in_root ? root * 512 : 0)] = test.value;
    office().write_file("OFFICE.NDX", index);
    const ScenarioResult result = station("ST01")->run(std::string("key Enter\nkey Enter\n") + kRecordWindow + kQuit);
    EXPECT_EQ(result.exit_code, 255) << result.output();
    const std::string text = std::string("OFFICE.NDX cannot be used: ") + test.problem + ".\nRun  da-ruve reindex " +
                             office_file("OFFICE").string() + "  to rebuild it.";
    EXPECT_EQ(count_messages(result, "Error:", text), 1) << result.output();
  }
}

TEST_F(SharedDatabase, ATableOutsideDbaseLimitsIsRefusedNamingTheField) {
  make_office(kDrawings, kProjects);
  {
    // HOURS as N(70,66), the record length grown to match, no rows.
    dbase::TableLibrary library;
    auto table = library.create_table(office_file("OFFICE.DDB"), db::drawing_table_layout());
    ASSERT_TRUE(table.table);
    library.close_all();
  }
  std::string bytes = file_bytes(office_file("OFFICE.DDB"));
  const int hours_descriptor = 32 + 32 * db::drawing_field::hours;
  bytes[static_cast<std::size_t>(hours_descriptor + 16)] = 70;
  bytes[static_cast<std::size_t>(hours_descriptor + 17)] = 66;
  const int record_length = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
  bytes[10] = static_cast<char>((record_length + 65) & 0xFF);
  bytes[11] = static_cast<char>((record_length + 65) >> 8);
  office().write_file("OFFICE.DDB", bytes);

  const auto station_a = station("ST01");
  const ScenarioResult result = station_a->run(std::string("key Enter\nkey Enter\n") + kRecordWindow +
                                               "key D\nkey E\nkey Alt+O\n" + kQuit);
  EXPECT_EQ(result.exit_code, 255) << result.output();
  EXPECT_EQ(count_messages(result, "Error:",
                           "OFFICE.DDB cannot be used:\nfield 4 HOURS: numeric width 70, dBASE III allows 1 to 19."),
            1)
      << result.output();
  EXPECT_EQ(file_bytes(office_file("OFFICE.DDB")), bytes);
}

TEST_F(SharedDatabase, ACheckInBeyond32767HoursSaysSoAndLogsTheWholeTime) {
  make_office(kDrawings, kProjects);
  office().write_file("OFFICE.CIO", store::checkout_bytes("BRIDGE7", "BR-001",
                                                          store::now_seconds() - 2 * 3600, 2));
  const auto station_a = station("ST01");
  const ScenarioResult result = station_a->run(std::string("key Y\nkey Tab\nkey Enter\nkey Enter\n") + kQuit);
  ASSERT_EQ(result.exit_code, 0) << result.output();
  EXPECT_EQ(count_messages(result, "Warning:",
                           "Drawing BR-001 has reached 32767 hours, the most a record holds.\n"
                           "The time log holds the full time of this check-in."),
            1)
      << result.output();
  OfficeTables tables(office().directory());
  EXPECT_EQ(tables.field(2, db::drawing_field::hours), "32767");
  auto log = tables.library.open_table(office_file("OFFICE.TIM"));
  ASSERT_TRUE(log.table);
  ASSERT_EQ(log.table->read_row(1), Status::ok);
  std::string diff;
  log.table->get_field(db::time_log_field::diff, diff);
  EXPECT_EQ(diff.substr(0, 10), "     2: 0:");
}

}  // namespace
}  // namespace tessary::scenario::stations
