// da-ruve as a user and a script run it: subcommands, their output formats
// and exit statuses, and the demo office.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/temp_directory.h"
#include "tools/da_ruve_runner.h"
#include "db/table_library/dbf_table.h"
#include "db/table_library/ndx_index.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/table_library.h"
#include "shell/icon_file.h"
#include "view/display_module/dwg/dwg_reader.h"

namespace tessary::da_ruve {
namespace {

namespace fs = std::filesystem;

class DaRuveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(da_ruve_program())) << da_ruve_program() << " is not built";
    directory_ = scratch_.path();
  }

  static std::string read(const fs::path& path) { return read_bytes(path); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream out(directory_ / name, std::ios::binary);
    out << text;
  }

  Outcome run(const std::string& arguments) { return run_da_ruve(directory_, arguments); }

  ::tessary::test_support::TempDirectory scratch_{"tessary-da-ruve"};
  fs::path directory_;
};

const char* drawings_csv =
    "PROJECT,DWGNAME,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,NOTES,DWGPATH\r\n"
    "PUMPS,ps-101,\"Pump hall, general\",26,40,12,Plan at +2.400,\"Rev \"\"D\"\"\",C:\\PLANS\\PUMPS\\\r\n"
    "DEPOT,DP-A10,Ground floor,22,30,0,,,@Project\r\n"
    "PUMPS,PS-100,Site plan,3,15,0,,,C:\\PLANS\\PUMPS\\\r\n"
    "PUMPS,PS-101,Second copy,0,0,0,,,\r\n";

const char* projects_csv =
    "PROJECT,DRIVE,DESC1,DIR1,DESC2,DIR2\n"
    "PUMPS,C,Riverside pumping station,PLANS,Drawing files,PUMPS\n"
    "DEPOT,C,Northgate bus depot,PLANS,Drawing files,DEPOT\n";

TEST_F(DaRuveTest, EveryCommandHasHelpAndBadArgumentsGiveTwo) {
  for (const char* command : {"create", "import", "export", "list", "check", "reindex", "demo", "hours"}) {
    SCOPED_TRACE(command);
    Outcome help = run(std::string(command) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind(std::string("usage: da-ruve ") + command, 0), 0u) << help.output;
    EXPECT_EQ(run(command).status, 2);
    EXPECT_EQ(run(std::string(command) + " --no-such-option X").status, 2);
  }
  EXPECT_EQ(run("").status, 2);
  EXPECT_EQ(run("frobnicate").status, 2);
  EXPECT_EQ(run("--help").status, 0);
  EXPECT_EQ(run("list MISSING").status, 2);
  EXPECT_EQ(run("check MISSING").status, 2);
  EXPECT_EQ(run("import MISSING nothing.csv").status, 2);
}

TEST_F(DaRuveTest, ImportThenListExportAndCheck) {
  write("drawings.csv", drawings_csv);
  write("projects.csv", projects_csv);
  ASSERT_EQ(run("create OFFICE").status, 0);
  EXPECT_EQ(run("create OFFICE").status, 2);  // never replaces a database unasked
  Outcome imported = run("import OFFICE drawings.csv --projects projects.csv");
  ASSERT_EQ(imported.status, 0) << imported.errors;

  Outcome list = run("list OFFICE");
  ASSERT_EQ(list.status, 0);
  EXPECT_EQ(list.output,
            "DEPOT   DP-A10  \t2\n"
            "PUMPS   PS-100  \t3\n"
            "PUMPS   PS-101  \t1\n"
            "PUMPS   PS-101  \t4\n");

  Outcome exported = run("export OFFICE");
  ASSERT_EQ(exported.status, 0);
  EXPECT_EQ(exported.output,
            "DWGNAME,PROJECT,LOOKUP,HOURS,MINUTES,SECONDS,DESCRIPT,GEN1,GEN2,GEN3,GEN4,GEN5,GEN6,NOTES,DWGPATH\n"
            "PS-101,PUMPS,\"Pump hall, general\",26,40,12,Plan at +2.400,,,,,,,\"Rev \"\"D\"\"\",C:\\PLANS\\PUMPS\\\n"
            "DP-A10,DEPOT,Ground floor,22,30,0,,,,,,,,,@Project\n"
            "PS-100,PUMPS,Site plan,3,15,0,,,,,,,,,C:\\PLANS\\PUMPS\\\n"
            "PS-101,PUMPS,Second copy,0,0,0,,,,,,,,,\n");
  Outcome projects = run("export OFFICE --projects");
  EXPECT_EQ(projects.output.substr(0, projects.output.find('\n')),
            "PROJECT,DRIVE,DESC1,DIR1,DESC2,DIR2,DESC3,DIR3,DESC4,DIR4,DESC5,DIR5,DESC6,DIR6");
  EXPECT_NE(projects.output.find("PUMPS,C,Riverside pumping station,PLANS,Drawing files,PUMPS,,,,,,,,\n"),
            std::string::npos);

  Outcome check = run("check OFFICE");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output, "OFFICE: 4 rows (0 marked deleted), 4 index entries, 2 projects: OK\n");

  // The export imports again into a new database with the same rows.
  ASSERT_EQ(run("export OFFICE --output again.csv").status, 0);
  ASSERT_EQ(run("create COPY").status, 0);
  ASSERT_EQ(run("import COPY again.csv").status, 0);
  EXPECT_EQ(run("export COPY").output, exported.output);
}

TEST_F(DaRuveTest, NameMayCarryTheExtensionOfOneOfTheDatabaseFiles) {
  write("drawings.csv", drawings_csv);
  write("projects.csv", projects_csv);
  ASSERT_EQ(run("create OFFICE.DDB").status, 0);
  EXPECT_TRUE(std::filesystem::exists(directory_ / "OFFICE.DDB"));
  ASSERT_EQ(run("import OFFICE.ndx drawings.csv --projects projects.csv").status, 0);
  const std::string listed = run("list OFFICE").output;
  for (const char* name : {"OFFICE.DDB", "OFFICE.NDX", "OFFICE.PDB", "OFFICE.ddb"}) {
    SCOPED_TRACE(name);
    const Outcome list = run(std::string("list ") + name);
    EXPECT_EQ(list.status, 0) << list.errors;
    EXPECT_EQ(list.output, listed);
    EXPECT_EQ(run(std::string("check ") + name).status, 0);
  }
  // Another extension is part of the name.
  const Outcome other = run("list OFFICE.DBF");
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.errors.find("OFFICE.DBF.DDB"), std::string::npos) << other.errors;
}

TEST_F(DaRuveTest, BadImportRowsWriteNothing) {
  ASSERT_EQ(run("create OFFICE").status, 0);
  struct Case {
    const char* name;
    const char* csv;
  };
  const Case cases[] = {
      {"hours not a number", "DWGNAME,PROJECT,HOURS\nA,P,twelve\n"},
      {"hours too wide", "DWGNAME,PROJECT,HOURS\nA,P,123456\n"},
      {"hours beyond what a record holds", "DWGNAME,PROJECT,HOURS\nA,P,32768\n"},
      {"unknown column", "DWGNAME,PROJECT,COLOUR\nA,P,red\n"},
      {"project column missing", "DWGNAME,LOOKUP\nA,x\n"},
      {"short row", "DWGNAME,PROJECT,LOOKUP\nA,P,x\nB,P\n"},
      {"open quote", "DWGNAME,PROJECT\nA,\"P\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    write("bad.csv", test.csv);
    Outcome imported = run("import OFFICE bad.csv");
    EXPECT_EQ(imported.status, 2);
    EXPECT_FALSE(imported.errors.empty());
  }
  EXPECT_EQ(run("list OFFICE").output, "");
  EXPECT_EQ(run("check OFFICE").status, 0);
}

TEST_F(DaRuveTest, CheckReportsFaultsAndReindexRepairsThem) {
  write("drawings.csv", drawings_csv);
  ASSERT_EQ(run("create OFFICE").status, 0);
  ASSERT_EQ(run("import OFFICE drawings.csv").status, 0);
  {
    // A row appended without its index entry, as a station dying between
    // the two steps would leave it.
    dbase::TableLibrary library;
    auto table = library.open_table(directory_ / "OFFICE.DDB");
    table.table->clear_write_buffer();
    table.table->put_field(0, "LOST");
    table.table->put_field(1, "PUMPS");
    ASSERT_EQ(table.table->write_row(0, dbase::WriteMode::append).record_number, 5);
  }
  Outcome check = run("check OFFICE");
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.output.find("fault: row 5 'PUMPS   LOST    ' has no index entry"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find(": 1 faults"), std::string::npos);

  ASSERT_EQ(run("reindex OFFICE").status, 0);
  EXPECT_EQ(run("check OFFICE").status, 0);
  EXPECT_NE(run("list OFFICE").output.find("PUMPS   LOST    \t5\n"), std::string::npos);

  // Keys out of order in a leaf: swap the first two entries' record numbers
  // and keys.
  std::string index = read(directory_ / "OFFICE.NDX");
  std::string first = index.substr(512 + 4, 24);
  std::string second = index.substr(512 + 4 + 24, 24);
  index.replace(512 + 4, 24, second);
  index.replace(512 + 4 + 24, 24, first);
  write("OFFICE.NDX", index);
  check = run("check OFFICE");
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.output.find("does not follow"), std::string::npos) << check.output;

  // An index that cannot be used at all is made anew.
  write("OFFICE.NDX", std::string(512, 'x'));
  EXPECT_EQ(run("check OFFICE").status, 1);
  ASSERT_EQ(run("reindex OFFICE").status, 0);
  EXPECT_EQ(run("check OFFICE").status, 0);
}

TEST_F(DaRuveTest, CheckReportsWhatNoDbaseProgramWrites) {
  write("drawings.csv", drawings_csv);
  ASSERT_EQ(run("create OFFICE").status, 0);
  ASSERT_EQ(run("import OFFICE drawings.csv").status, 0);
  const std::string table = read(directory_ / "OFFICE.DDB");
  const std::string index = read(directory_ / "OFFICE.NDX");
  const std::size_t header_length = 32 * 15 + 33;
  const std::size_t record_length = 479;
  const std::size_t row_2 = header_length + record_length;
  const std::size_t hours = 1 + 8 + 8 + 30;          // offset of HOURS in a row
  const std::size_t description = hours + 5 + 2 + 2;  // offset of DESCRIPT
  struct Case {
    const char* name;
    std::string table;
    std::string index;
    int status;
    const char* report;
  };
  std::string nul_in_text = table;
  nul_in_text[row_2 + description + 4] = '\0';
  std::string letters_in_number = table;
  letters_in_number.replace(row_2 + hours, 5, "  1x3");
  std::string stars_in_number = table;
  stars_in_number.replace(row_2 + hours, 5, "*****");
  std::string wide_hours = table;
  wide_hours[32 + 3 * 32 + 16] = 70;  // HOURS N(70,66): refused by the library
  wide_hours[32 + 3 * 32 + 17] = 66;
  std::string no_end_byte = table.substr(0, table.size() - 1);
  const Case cases[] = {
      {"NUL in a character field", nul_in_text, index, 1,
       "fault: OFFICE.DDB row 2 field DESCRIPT: NUL byte at character 5"},
      {"letters in a number", letters_in_number, index, 1,
       "fault: OFFICE.DDB row 2 field HOURS: '  1x3' is not a number"},
      {"stars in a number", stars_in_number, index, 1, "fault: OFFICE.DDB row 2 field HOURS: '*****' is not a number"},
      {"field beyond the limits", wide_hours, index, 1,
       "fault: OFFICE.DDB: field 4 HOURS: numeric width 70, dBASE III allows 1 to 19"},
      {"no end-of-file byte", no_end_byte, index, 0, "warning: OFFICE.DDB: no end-of-file byte 0x1A after the last row"},
      {"index not whole pages", table, index + "xyz", 1, "is not a whole number of 512-byte pages"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    write("OFFICE.DDB", test.table);
    write("OFFICE.NDX", test.index);
    Outcome check = run("check OFFICE");
    EXPECT_EQ(check.status, test.status) << check.output << check.errors;
    EXPECT_NE(check.output.find(test.report), std::string::npos) << check.output;
  }
}

TEST_F(DaRuveTest, ReindexGivesTheSameEntriesInFullPages) {
  std::string csv = "DWGNAME,PROJECT\n";
  for (int i = 0; i < 3000; ++i) csv += "D" + std::to_string(i * 7919 % 3000) + ",P" + std::to_string(i % 13) + "\n";
  write("drawings.csv", csv);
  ASSERT_EQ(run("create OFFICE").status, 0);
  ASSERT_EQ(run("import OFFICE drawings.csv").status, 0);
  const std::string listed = run("list OFFICE").output;
  const auto imported_size = fs::file_size(directory_ / "OFFICE.NDX");
  Outcome reindex = run("reindex OFFICE");
  ASSERT_EQ(reindex.status, 0) << reindex.errors;
  EXPECT_EQ(run("list OFFICE").output, listed);
  EXPECT_EQ(run("check OFFICE").status, 0);
  // 3000 entries in leaves of 21, 7 interior pages and a root, the header.
  EXPECT_EQ(fs::file_size(directory_ / "OFFICE.NDX"), (1 + 143 + 7 + 1) * 512u);
  EXPECT_LT(fs::file_size(directory_ / "OFFICE.NDX"), imported_size);
}

TEST_F(DaRuveTest, TwoImportsAtOnceEndWithEveryRowAndAPassingCheck) {
  for (int station = 0; station < 2; ++station) {
    std::string csv = "DWGNAME,PROJECT,LOOKUP\n";
    for (int i = 0; i < 2000; ++i) {
      csv += "D" + std::to_string((i * 7919) % 2000 * 2 + station) + ",P" + std::to_string(i % 17) + ",station " +
             std::to_string(station) + "\n";
    }
    write("station" + std::to_string(station) + ".csv", csv);
  }
  ASSERT_EQ(run("create SHARED").status, 0);
  std::string command = "cd '" + directory_.string() + "' && ('" + da_ruve_program().string() +
                        "' import SHARED station0.csv >/dev/null & '" + da_ruve_program().string() +
                        "' import SHARED station1.csv >/dev/null & wait)";
  ASSERT_EQ(std::system(command.c_str()), 0);
  Outcome check = run("check SHARED");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output, "SHARED: 4000 rows (0 marked deleted), 4000 index entries, 0 projects: OK\n");
}

TEST_F(DaRuveTest, DemoBuildsAnOfficeThatChecks) {
  Outcome demo = run("demo office");
  ASSERT_EQ(demo.status, 0) << demo.errors;
  EXPECT_EQ(run("demo office").status, 2);  // an existing demo stays
  EXPECT_EQ(run("check office/TESSARY").status, 0);
  for (const char* directory : {"office/PLANS/PUMPS", "office/PLANS/BRIDGE7", "office/PLANS/DEPOT",
                                "office/PLANS/SCHOOL", "office/PLOTS"}) {
    EXPECT_TRUE(fs::is_directory(directory_ / directory)) << directory;
  }
  std::string list = run("list office/TESSARY").output;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 36);
  EXPECT_EQ(list.rfind("BRIDGE7 BR-001  \t", 0), 0u) << list;  // index order, not storage order
  std::string exported = run("export office/TESSARY").output;
  EXPECT_NE(exported.find(",C:\\PLANS\\PUMPS\\\n"), std::string::npos);
  EXPECT_NE(exported.find(",@Project\n"), std::string::npos);
  std::string projects = run("export office/TESSARY --projects").output;
  EXPECT_EQ(std::count(projects.begin(), projects.end(), '\n'), 5);
  EXPECT_NE(projects.find("SCHOOL,C,St Anne's primary school refit,PLANS,Drawing files,SCHOOL,"), std::string::npos);

  EXPECT_EQ(read(directory_ / "office" / "DEMO.CFG"),
            "A1: 300 170 300 300\r\nA2: 280 150 300 300\r\nA3: 260 130 300 300\r\n"
            "FV: 10 300 100 100\r\nFX: 300 300 100 100\r\nRECW: 10 40\r\nAI: 600 50 1\r\n"
            "DRWP: C:\\TESSARY\r\nASCR: DEMO.SCR\r\nTFPT: \r\nPLFP: C:\\PLOTS\\\r\nPLCF: \r\n"
            "FLD1: Assembly        \r\nFLD2: Designer Name   \r\nFLD3: Discipline      \r\n"
            "FLD4: Drawing Status  \r\nFLD5: Due Dates       \r\nFLD6: Revision Level  \r\n"
            "DC: 10\r\nHC: 11\r\nAC: 14\r\nLC: 9\r\nNC: 14\r\nFC: 14\r\n");
  const shell::IconFileResult icon = shell::read_first_icon(directory_ / "office" / "ACAD.ICN");
  ASSERT_TRUE(icon.icon.has_value());
  EXPECT_EQ(icon.icon->width, shell::default_acad_icon().width);

  // Every record has its drawing: a DWG named after it in its directory
  // (the @Project drawings of SCHOOL in the project's directory).
  for (const char* drawing : {"PUMPS/PS-102.DWG", "BRIDGE7/BR-001.DWG", "DEPOT/DP-A01.DWG", "SCHOOL/SC-100.DWG"}) {
    const dwg::ReadResult result = dwg::read_drawing_file(directory_ / "office" / "PLANS" / drawing, {});
    EXPECT_TRUE(result.drawing.has_value()) << drawing << ": " << result.error_text;
  }
  std::size_t drawing_files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(directory_ / "office" / "PLANS")) {
    if (entry.path().extension() == ".DWG") ++drawing_files;
  }
  EXPECT_EQ(drawing_files, 36u);
}

TEST_F(DaRuveTest, DemoDrawingsCarryTheirRecordsInTheirTitleBlocks) {
  ASSERT_EQ(run("demo office").status, 0);
  dbase::TableLibrary library;
  auto table = library.open_table(directory_ / "office" / "TESSARY.DDB");
  ASSERT_EQ(table.status, dbase::Status::ok);
  const auto rows = table.table->record_count();
  std::set<std::string> bridge_blocks;
  for (std::int32_t row = 1; row <= rows.count; ++row) {
    ASSERT_EQ(table.table->read_row(row), dbase::Status::ok);
    auto field = [&](int index) {
      std::string text(table.table->field_view(index));
      return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    const std::string name = field(db::drawing_field::drawing_name);
    const std::string project = field(db::drawing_field::project);
    SCOPED_TRACE(name);
    std::string description = field(db::drawing_field::description);
    if (description.size() > 50) {
      description = description.substr(0, description.substr(0, 50).find_last_not_of(' ') + 1) + " " + description.substr(50);
    }
    const std::string directory = project == "BRIDGE7" ? "BRIDGE7" : project;
    const dwg::ReadResult read = dwg::read_drawing_file(directory_ / "office" / "PLANS" / directory / (name + ".DWG"));
    ASSERT_TRUE(read.ok()) << read.error_text;
    std::map<std::string, std::string> attributes;
    for (const dwg::Attribute& attribute : read.drawing->entities.attributes) attributes[attribute.tag] = attribute.text.value;
    EXPECT_EQ(attributes["DWGNO"], name);
    EXPECT_EQ(attributes["TITLE"], description);
    EXPECT_EQ(attributes["DRAWN"], field(db::drawing_field::general_1 + 1));
    EXPECT_EQ(attributes["DATE"], field(db::drawing_field::general_1 + 4));
    EXPECT_EQ(attributes["REV"], field(db::drawing_field::general_1 + 5));
    EXPECT_EQ(attributes["PROJECT"], project);
    EXPECT_FALSE(attributes["SCALE"].empty());
    if (project == "BRIDGE7") {
      for (const dwg::Block& block : read.drawing->blocks) bridge_blocks.insert(block.name);
    }
  }
  // The bridge's records open bridges, not office floors.
  EXPECT_EQ(bridge_blocks.count("DESK"), 0u);
}

}  // namespace
}  // namespace tessary::da_ruve
