// The hand-off file's lines: number formats, DOS line ends, record texts as
// held, and texts that must not break the line count.
#include "shell/hand_off_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/headless_fixture.h"

namespace tessary::shell {
namespace {

HandOffRecord sample_record() {
  HandOffRecord record;
  record.drawing_name = "A100    ";
  record.project = "PLANT   ";
  record.lookup_name = "PUMP HOUSE";
  record.hours = 7;
  record.minutes = 5;
  record.seconds = 9;
  record.description = "Plan";
  record.general_fields = {"G1", "G2", "G3", "G4", "G5", "G6"};
  record.notes = "Notes ";
  record.path = "C:\\PLANS";
  return record;
}

TEST(HandOffFileTest, RecordLinesKeepTheTextsAsHeldAndFormatTheTime) {
  EXPECT_EQ(record_lines(sample_record(), "ST  "),
            "A100    \r\nPLANT   \r\nPUMP HOUSE\r\n00007\r\n05\r\n09\r\nPlan\r\n"
            "G1\r\nG2\r\nG3\r\nG4\r\nG5\r\nG6\r\nNotes \r\nST  \r\n-TS-\r\n");
}

TEST(HandOffFileTest, TimeValuesUseTheirFullWidthAndSign) {
  struct Case {
    int hours;
    int minutes;
    const char* expected;
  };
  for (const Case& test :
       {Case{0, 0, "00000\r\n00\r\n"}, Case{32767, 59, "32767\r\n59\r\n"},
        Case{123456, 100, "123456\r\n100\r\n"}, Case{-3, -1, "-0003\r\n-1\r\n"}}) {
    HandOffRecord record = sample_record();
    record.hours = test.hours;
    record.minutes = test.minutes;
    const std::string lines = record_lines(record, "ST01");
    const std::size_t start = lines.find("PUMP HOUSE\r\n") + 12;
    EXPECT_EQ(lines.substr(start, std::string(test.expected).size()), test.expected) << test.hours;
  }
}

TEST(HandOffFileTest, ControlBytesInsideATextBecomeBlanksAndAZeroByteEndsIt) {
  EXPECT_EQ(hand_off_line("A\r\nB\nC"), "A  B C\r\n");
  EXPECT_EQ(hand_off_line(std::string("AB\0CD", 5)), "AB\r\n");
  EXPECT_EQ(hand_off_line(""), "\r\n");
  // Ctrl-Z would end the file for a DOS reader; tab, escape and DEL are blanks too.
  EXPECT_EQ(hand_off_line("A\x1A" "B\tC\x1B" "D\x7F" "E\x01\x1F"), "A B C D E  \r\n");
  // Code page 437 letters (128 and up) stay as they are.
  EXPECT_EQ(hand_off_line("M\x81LLER \x80\xFF"), "M\x81LLER \x80\xFF\r\n");
}

TEST(HandOffFileTest, AFileWithControlBytesInEveryRecordTextStillReadsAs26Lines) {
  HandOffRecord record;
  const std::string hostile = std::string("X\x1AY\rZ\x0B\x0C\x7F\x1C", 10);
  record.drawing_name = record.project = record.lookup_name = record.description = hostile;
  for (std::string_view& field : record.general_fields) field = hostile;
  record.notes = hostile;
  const std::array<std::string, kFieldLabelCount> labels = {hostile, hostile, hostile,
                                                            hostile, hostile, hostile};
  const std::string text = record_lines(record, hostile) +
                           drawing_file_lines(DrawingFileState::existing, hostile) +
                           closing_lines(hostile, hostile, labels);
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte != '\r' && byte != '\n') EXPECT_TRUE(byte >= 32 && byte != 127) << int(byte);
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), kHandOffLineCount);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kHandOffLineCount);
}

TEST(HandOffFileTest, DrawingAndClosingLines) {
  EXPECT_EQ(drawing_file_lines(DrawingFileState::existing, "C:\\PLANS\\A100.DWG"),
            "OLD\r\nC:\\PLANS\\A100.DWG\r\n");
  EXPECT_EQ(drawing_file_lines(DrawingFileState::missing, "\\A.DWG"), "NEW\r\n\\A.DWG\r\n");
  const std::array<std::string, kFieldLabelCount> labels = {"L1", "L2", "L3", "L4", "L5", "L6"};
  EXPECT_EQ(closing_lines("XREF", std::string(70, 'c'), labels),
            "XREF\r\n" + std::string(60, 'c') + "\r\nL1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\n");
}

TEST(HandOffFileTest, CreateReplacesTheFileAndRefusesAMissingDirectory) {
  testing::ScratchDirectory scratch;
  const platform::DosPaths paths = testing::drive_c_paths(scratch.path());
  scratch.write("ST01.SCR", "an older hand-off that is much longer than the new one");
  {
    HandOffFile file;
    ASSERT_TRUE(file.create(paths, "C:\\st01.scr"));
    file.write("NEW\r\n");
    EXPECT_TRUE(file.close());
  }
  EXPECT_EQ(scratch.read("ST01.SCR"), "NEW\r\n");

  HandOffFile missing;
  EXPECT_FALSE(missing.create(paths, "C:\\NO\\ST01.SCR"));
  EXPECT_FALSE(missing.close());
  HandOffFile no_drive;
  EXPECT_FALSE(no_drive.create(paths, "Q:\\ST01.SCR"));
}

}  // namespace
}  // namespace tessary::shell
