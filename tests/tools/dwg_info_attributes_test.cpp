// Block attributes: the extraction over the drawing model (nesting,
// constant and invisible attributes, MINSERT), and dwg-info --attributes
// writing CDF and SDF through templates byte for byte, CSV and JSON in
// UTF-8, and refusing bad templates by line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_directory.h"
#include "tools/command_outcome.h"
#include "tools/title_block_drawings.h"
#include "view/display_module/dwg/block_attributes.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_reader.h"

namespace tessary::dwg_info {
namespace {

namespace fs = std::filesystem;

TEST(BlockAttributes, EveryAttributedInsertInDrawingOrderWithNestedOnesAfterTheirParent) {
  const dwg::ReadResult read = [] {
    test_support::TempDirectory scratch("tessary-attributes");
    const fs::path path = scratch.path() / "TB.DWG";
    EXPECT_TRUE(test_support::write_title_block_drawing(path));
    dwg::ReadOptions options;
    options.keep_insert_handles = true;
    return dwg::read_drawing_file(path, options);
  }();
  ASSERT_TRUE(read.ok()) << read.error_text;
  const auto inserts = dwg::attributed_inserts(*read.drawing);
  ASSERT_EQ(inserts.size(), 4u);  // TB, REVBOX inside it, two TAG elements; NORTH has no attributes

  const dwg::AttributedInsert& sheet = inserts[0];
  EXPECT_EQ(sheet.block_name, "TB");
  EXPECT_EQ(sheet.layer_name, "BORDER");
  EXPECT_EQ(sheet.level, 1);
  EXPECT_EQ(sheet.number, 1u);
  EXPECT_EQ(sheet.handle, "2F");
  EXPECT_NEAR(sheet.rotation_degrees, 90.0, 1e-9);
  EXPECT_EQ(sheet.scale, (dwg::Point3{2, 2, 2}));
  ASSERT_EQ(sheet.attributes.size(), 3u);
  EXPECT_EQ(sheet.attributes[0], (dwg::InsertAttribute{"TITLE", "PUMP HALL, PLAN", false, false}));
  EXPECT_EQ(sheet.attributes[1], (dwg::InsertAttribute{"DRAWN", "J\x99RG", true, false}));
  EXPECT_EQ(sheet.attributes[2], (dwg::InsertAttribute{"OFFICE", "ACME", false, true}));

  const dwg::AttributedInsert& nested = inserts[1];
  EXPECT_EQ(nested.block_name, "REVBOX");
  EXPECT_EQ(nested.level, 2);
  EXPECT_EQ(nested.number, 2u);
  EXPECT_EQ(nested.handle, "1A");
  // 10,0 in TB: doubled, turned a quarter and moved to 100,50.
  EXPECT_NEAR(nested.insertion.x, 100.0, 1e-9);
  EXPECT_NEAR(nested.insertion.y, 70.0, 1e-9);
  EXPECT_NEAR(nested.rotation_degrees, 90.0, 1e-9);
  EXPECT_EQ(nested.scale, (dwg::Point3{2, 2, 2}));

  EXPECT_EQ(inserts[2].number, inserts[3].number);  // one MINSERT, two elements
  EXPECT_EQ(inserts[2].handle, "1B31");
  EXPECT_EQ(inserts[3].handle, "1B31");
  EXPECT_NEAR(inserts[2].insertion.x, 20.0, 1e-9);
  EXPECT_NEAR(inserts[3].insertion.x, 25.0, 1e-9);

  EXPECT_EQ(dwg::first_attribute_value(inserts, "rev"), "C");
  EXPECT_EQ(dwg::first_attribute_value(inserts, "OFFICE"), "ACME");
  EXPECT_EQ(dwg::first_attribute_value(inserts, "REV", "TB"), std::nullopt);
  EXPECT_EQ(dwg::first_attribute_value(inserts, "NONE"), std::nullopt);
}

TEST(BlockAttributes, ABlockThatInsertsItselfIsNotEnteredAgain) {
  dwg::Drawing drawing = test_support::title_block_drawing();
  // A damaged REVBOX (block 0) inserts itself twice: without a stop the
  // walk would never end (or double at every level).
  dwg::Block& revbox = drawing.blocks[0];
  for (int copy = 0; copy < 2; ++copy) {
    dwg::Entity self;
    self.type = dwg::EntityType::insert;
    self.index = static_cast<std::uint32_t>(revbox.entities.inserts.size());
    revbox.entities.inserts.push_back(dwg::Insert{});
    revbox.entities.entities.push_back(self);
  }
  dwg::AttributeDefinition constant;
  constant.tag = "SHEETS";
  constant.text.value = "1";
  constant.flags = dwg::attribute_flag_constant;
  dwg::EntityListBuilder(revbox.entities).attribute_definition(constant);
  const auto inserts = dwg::attributed_inserts(drawing);
  // TB, REVBOX in it, the two REVBOX in REVBOX (not entered), two TAG.
  ASSERT_EQ(inserts.size(), 6u);
  EXPECT_EQ(inserts[2].level, 3);
  EXPECT_EQ(inserts[3].level, 3);
}

TEST(BlockAttributes, AWalkOfInsertsMultiplyingPastItsStepsStopsAndSaysSo) {
  bool complete = false;
  dwg::attributed_inserts(test_support::title_block_drawing(), &complete);
  EXPECT_TRUE(complete);

  const dwg::ReadResult read = [] {
    test_support::TempDirectory scratch("tessary-attributes");
    const fs::path path = scratch.path() / "MANY.DWG";
    EXPECT_TRUE(test_support::write_multiplying_insert_drawing(path));
    return dwg::read_drawing_file(path);
  }();
  ASSERT_TRUE(read.ok()) << read.error_text;
  complete = true;
  const auto inserts = dwg::attributed_inserts(*read.drawing, &complete);
  EXPECT_FALSE(complete);
  // Each element kept costs steps for itself, its attribute and the
  // entities of its block: the walk keeps the first of them.
  EXPECT_GT(inserts.size(), dwg::kAttributeWalkSteps / 8);
  EXPECT_LT(inserts.size(), dwg::kAttributeWalkSteps);
  EXPECT_EQ(inserts.back().number, 1u);
}

using test_support::Outcome;
using test_support::read_bytes;

class DwgInfoAttributes : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = fs::path(TESSARY_BINARY_DIR) / "bin" / "dwg-info";
    if (!fs::exists(program_)) GTEST_SKIP() << program_ << " is not built";
    ASSERT_TRUE(test_support::write_title_block_drawing(drawing_));
  }

  Outcome run(const std::string& arguments) {
    const fs::path out = scratch_.path() / "stdout.txt";
    const fs::path err = scratch_.path() / "stderr.txt";
    const std::string command = "'" + program_.string() + "' '" + drawing_.string() + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(out), read_bytes(err)};
  }

  Outcome extract(const std::string& template_text, const std::string& format) {
    std::ofstream(template_path_, std::ios::binary) << template_text;
    return run("--attributes --template '" + template_path_.string() + "' --format " + format);
  }

  test_support::TempDirectory scratch_{"tessary-dwg-info-attributes"};
  fs::path program_;
  fs::path drawing_ = scratch_.path() / "TB.DWG";
  fs::path template_path_ = scratch_.path() / "T.TXT";
};

struct ExtractCase {
  const char* what;
  const char* template_text;
  const char* format;
  const char* expected;
  const char* overflow = "";  // standard error
};

TEST_F(DwgInfoAttributes, TemplatesWriteCdfAndSdfByteForByte) {
  const char* every_block_field =
      "BL:NAME C008000\n"
      "BL:LEVEL N002000\n"
      "BL:X N008002\n"
      "BL:Y N008002\n"
      "BL:Z N005001\n"
      "BL:NUMBER N003000\n"
      "BL:HANDLE C004000\n"
      "BL:LAYER C008000\n"
      "BL:ORIENT N006001\n"
      "BL:XSCALE N004001\n"
      "BL:YSCALE N004001\n"
      "BL:ZSCALE N004001\n"
      "BL:XEXTRUDE N004001\n"
      "BL:YEXTRUDE N004001\n"
      "BL:ZEXTRUDE N004001\n"
      "TITLE C020000\n"
      "REV C002000\n"
      "NO N006002\n";
  const ExtractCase cases[] = {
      {"every block field, CDF", every_block_field, "cdf",
       "'TB', 1,  100.00,   50.00,  0.0,  1,'2F','BORDER',  90.0, 2.0, 2.0, 2.0, 0.0, 0.0, 1.0,'PUMP HALL, PLAN','',  0.00\r\n"
       "'REVBOX', 2,  100.00,   70.00,  0.0,  2,'1A','0',  90.0, 2.0, 2.0, 2.0, 0.0, 0.0, 1.0,'','C',  0.00\r\n"
       "'TAG', 1,   20.00,   30.00,  0.0,  3,'1B31','0',   0.0, 1.0, 1.0, 1.0, 0.0, 0.0, 1.0,'','',  7.25\r\n"
       "'TAG', 1,   25.00,   30.00,  0.0,  3,'1B31','0',   0.0, 1.0, 1.0, 1.0, 0.0, 0.0, 1.0,'','',  7.25\r\n"},
      {"every block field, SDF", every_block_field, "sdf",
       "TB       1  100.00   50.00  0.0  12F  BORDER    90.0 2.0 2.0 2.0 0.0 0.0 1.0PUMP HALL, PLAN         0.00\r\n"
       "REVBOX   2  100.00   70.00  0.0  21A  0         90.0 2.0 2.0 2.0 0.0 0.0 1.0                    C   0.00\r\n"
       "TAG      1   20.00   30.00  0.0  31B310          0.0 1.0 1.0 1.0 0.0 0.0 1.0                        7.25\r\n"
       "TAG      1   25.00   30.00  0.0  31B310          0.0 1.0 1.0 1.0 0.0 0.0 1.0                        7.25\r\n"},
      {"only inserts with a tag of the template; invisible and constant ones count",
       "DRAWN C006000\nOFFICE C004000\n", "cdf", "'J\x99RG','ACME'\r\n"},
      {"quote and delimiter set by the template", "C:QUOTE \"\nC:DELIM ;\nBL:NAME C006000\nREV C001000\n", "cdf",
       "\"REVBOX\";\"C\"\r\n"},
      {"a value wider than its field is cut and told", "BL:NAME C004000\nTITLE C008000\nNO N003001\n", "sdf",
       "TB  PUMP HAL0.0\r\nTAG         7.2\r\nTAG         7.2\r\n",
       "** Field overflow in record 1\n"},
      {"a number wider than its field is cut from the right", "BL:X N005002\nREV C001000\n", "cdf", "100.0,'C'\r\n",
       "** Field overflow in record 1\n"},
      {"lower-case codes, CR LF lines and blanks around the code", "  title\tc005000 \r\nbl:level n001000\r\n", "sdf",
       "PUMP 1\r\n", "** Field overflow in record 1\n"},
  };
  for (const ExtractCase& test : cases) {
    SCOPED_TRACE(test.what);
    const Outcome outcome = extract(test.template_text, test.format);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.output, test.expected);
    EXPECT_EQ(outcome.errors, test.overflow);
  }
}

TEST_F(DwgInfoAttributes, AWideNumberFieldHoldsEveryDigitOfTheLargestNumber) {
  test_support::TitleBlockValues values;
  values.title = "1e308";
  ASSERT_TRUE(test_support::write_title_block_drawing(drawing_, values));
  // 309 digits, the point and 300 decimals fit a field 999 wide.
  const Outcome outcome = extract("TITLE N999300\n", "sdf");
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "");
  const std::string record = outcome.output.substr(0, outcome.output.find("\r\n"));
  ASSERT_EQ(record.size(), 999u);
  const std::string number = record.substr(record.find_first_not_of(' '));
  EXPECT_EQ(number.size(), 610u);
  EXPECT_EQ(number.substr(0, 3), "100");
  EXPECT_EQ(number.substr(309), "." + std::string(300, '0'));
}

TEST_F(DwgInfoAttributes, BadTemplatesAreRefusedNamingTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"TITLE C020000\nREV\n", "line 2: no format code after REV"},
      {"TITLE X020000\n", "line 1: format code 'X020000' is not Cwww000 or Nwwwddd"},
      {"TITLE C02000\n", "line 1: format code 'C02000' is not Cwww000 or Nwwwddd"},
      {"TITLE C020000 (the title)\n", "line 1: text after the format code"},
      {"TITLE C000000\n", "line 1: TITLE has width 0"},
      {"NO N004003\n", "line 1: NO: 3 decimals and the point do not leave a digit in 4"},
      {"TITLE C020000\nBL:COLOR N003000\n", "line 2: no block field BL:COLOR"},
      {"TITLE C020000\nBL:NAME N008000\n", "line 2: BL:NAME is a character (C) field"},
      {"TITLE C020000\nBL:X C008000\n", "line 2: BL:X is a numeric (N) field"},
      {"TITLE C020000\n\ntitle C010000\n", "line 3: TITLE is given twice"},
      {"BL:NAME C008000\nBL:X N008002\n", "the template names no attribute tag"},
      {"C:QUOTE\nTITLE C020000\n", "line 1: C:QUOTE needs a character"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    const Outcome outcome = extract(text, "cdf");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.errors, "dwg-info: " + template_path_.string() + " " + error + "\n");
  }
}

TEST_F(DwgInfoAttributes, ListsEveryInsertAsCsvAndJsonInUtf8) {
  const Outcome csv = run("--attributes");
  ASSERT_EQ(csv.status, 0) << csv.errors;
  EXPECT_EQ(csv.output,
            "BLOCK,LAYER,X,Y,Z,TITLE,DRAWN,OFFICE,REV,NO\r\n"
            "TB,BORDER,100,50,0,\"PUMP HALL, PLAN\",J\xC3\x96RG,ACME,,\r\n"
            "REVBOX,0,100,70,0,,,,C,\r\n"
            "TAG,0,20,30,0,,,,,7.25\r\n"
            "TAG,0,25,30,0,,,,,7.25\r\n");

  const Outcome json = run("--attributes --format json");
  ASSERT_EQ(json.status, 0) << json.errors;
  EXPECT_NE(json.output.find("{\"block\":\"TB\",\"layer\":\"BORDER\",\"level\":1,\"number\":1,\"handle\":\"2F\",\"paper_space\":false,"
                             "\"insertion\":[100,50,0],\"rotation\":90,\"scale\":[2,2,2],\"extrusion\":[0,0,1],"
                             "\"attributes\":[{\"tag\":\"TITLE\",\"value\":\"PUMP HALL, PLAN\",\"invisible\":false,"
                             "\"constant\":false},{\"tag\":\"DRAWN\",\"value\":\"J\xC3\x96RG\",\"invisible\":true,"
                             "\"constant\":false},{\"tag\":\"OFFICE\",\"value\":\"ACME\",\"invisible\":false,"
                             "\"constant\":true}]}"),
            std::string::npos)
      << json.output;
  const std::string check = "python3 -c 'import json,sys; d=json.load(sys.stdin); assert len(d[\"inserts\"])==4' <'" +
                            (scratch_.path() / "stdout.txt").string() + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(DwgInfoAttributes, OutputGoesToTheFileGivenAndNeverOverTheDrawingOrTheTemplate) {
  const fs::path out = scratch_.path() / "OUT.TXT";
  Outcome outcome = run("--attributes --output '" + out.string() + "'");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(read_bytes(out).rfind("BLOCK,LAYER,X,Y,Z,", 0), 0u);
  const std::string drawing_before = read_bytes(drawing_);
  outcome = run("--attributes --output '" + drawing_.string() + "'");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(read_bytes(drawing_), drawing_before);
  std::ofstream(template_path_) << "TITLE C020000\n";
  outcome = run("--attributes --template '" + template_path_.string() + "' --output '" + template_path_.string() + "'");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(read_bytes(template_path_), "TITLE C020000\n");
}

TEST_F(DwgInfoAttributes, InsertsMultiplyingPastTheWalkAreListedInPartWithExitStatus3) {
  ASSERT_TRUE(test_support::write_multiplying_insert_drawing(drawing_));
  const Outcome outcome = run("--attributes");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.output.rfind("BLOCK,LAYER,X,Y,Z,NO\r\nTAG,0,0,0,0,1\r\n", 0), 0u) << outcome.output.substr(0, 80);
  EXPECT_EQ(outcome.errors.rfind("dwg-info: the drawing inserts more blocks than one listing takes; only the first ", 0),
            0u)
      << outcome.errors;
}

TEST_F(DwgInfoAttributes, BadCommandLinesAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"--attributes --format cdf", "--format cdf and sdf need --template"},
      {"--attributes --format xml", "bad --format: xml (cdf, sdf, csv or json)"},
      {"--attributes --template T.TXT --format json", "--format csv and json list every attribute: they take no --template"},
      {"--format csv", "--template, --format and --output need --attributes"},
      {"--attributes --png X.PNG", "--attributes cannot be combined with --png, --plot, --pdf, --dxf, --json or --entities"},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(arguments);
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors.rfind(std::string("dwg-info: ") + error + "\n", 0), 0u) << outcome.errors;
  }
}

}  // namespace
}  // namespace tessary::dwg_info
