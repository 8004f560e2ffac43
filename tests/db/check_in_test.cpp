#include "support/python_dbf.h"
#include "db/check_in.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "db/checkout_file.h"
#include "db/store_fixture.h"
#include "db/layouts/table_layouts.h"

namespace tessary::db {
namespace {

using testing::DrawingRow;
using testing::Message;
using testing::ProjectRow;
using testing::StoreRig;
using testing::TempOffice;

constexpr std::int64_t kCheckoutTime = 1'800'000'000;

// Index order: BRIDGE B100 (2), DAM D100 (1), DAM D200 (3).
const std::vector<DrawingRow> kDrawings = {
    {"DAM", "D100", "Dam plan", 0, 0, 1, "first note line"},
    {"BRIDGE", "B100", "Bridge", 0, 59, 59},
    {"DAM", "D200", "Dam section"},
};
const std::vector<ProjectRow> kProjects = {{"BRIDGE"}, {"DAM"}};

class CheckInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    office.create(kDrawings, kProjects);
    // Time texts in the log are local time; fix the zone for the test.
    setenv("TZ", "UTC", 1);
    tzset();
  }

  void check_out(std::int32_t record_number, std::int64_t elapsed_seconds) {
    CheckoutEntry entry;
    entry.project = record_number == 2 ? "BRIDGE  " : "DAM     ";
    entry.drawing_name = record_number == 2 ? "B100    " : (record_number == 1 ? "D100    " : "D200    ");
    entry.record_number = record_number;
    entry.checkout_time = kCheckoutTime;
    testing::write_checkout(office, entry);
    rig.clock.set(kCheckoutTime + elapsed_seconds);
  }

  std::optional<CheckoutEntry> checkout_file() const {
    return CheckoutFile(office.paths(), "C:\\OFFICE.CIO").read();
  }

  // The record as stored, read through a second store.
  DrawingRecord stored(std::int32_t record_number) {
    StoreRig reader(office);
    reader.store.set_start_record_source(nullptr);
    reader.store.open_and_position();
    reader.store.read_record(record_number);
    return reader.store.current_record();
  }

  TempOffice office;
  StoreRig rig{office};
};

TEST_F(CheckInTest, NoCheckoutFileStartsAtTheFirstRecordWithoutAQuestion) {
  rig.store.open_and_position();
  EXPECT_EQ(rig.store.current_record_number(), 2);
  EXPECT_TRUE(rig.alert.questions.empty());
  EXPECT_FALSE(std::filesystem::exists(office.file(".TIM")));
}

TEST_F(CheckInTest, NothingPendingStartsAtTheDrawingLastHandedOver) {
  CheckoutEntry entry{"DAM     ", "D200    ", std::nullopt, 3};
  testing::write_checkout(office, entry);
  rig.store.open_and_position();
  EXPECT_EQ(rig.store.current_record_number(), 3);
  EXPECT_TRUE(rig.alert.questions.empty());
}

TEST_F(CheckInTest, CheckoutOfADeletedOrVanishedRowStartsAtTheFirstRecord) {
  for (std::int32_t record_number : {4, 77}) {
    TempOffice case_office;
    std::vector<DrawingRow> drawings = kDrawings;
    drawings.push_back({"DAM", "D300", "", 0, 0, 0, "", true});  // record 4, deleted
    case_office.create(drawings, kProjects);
    StoreRig case_rig(case_office);
    testing::write_checkout(case_office, {"DAM     ", "D300    ", kCheckoutTime, record_number});
    case_rig.clock.set(kCheckoutTime + 100);
    case_rig.store.open_and_position();
    EXPECT_EQ(case_rig.store.current_record_number(), 2) << record_number;
    EXPECT_TRUE(case_rig.alert.questions.empty()) << record_number;
    // The entry stays as it was.
    EXPECT_TRUE(CheckoutFile(case_office.paths(), "C:\\OFFICE.CIO").read()->pending());
  }
}

TEST_F(CheckInTest, RowHoldingAnotherDrawingReceivesNoTime) {
  testing::write_checkout(office, {"DAM     ", "D999    ", kCheckoutTime, 1});
  rig.clock.set(kCheckoutTime + 3600);
  rig.store.open_and_position();
  EXPECT_EQ(rig.store.current_record_number(), 2);  // the first record
  EXPECT_TRUE(rig.alert.questions.empty());
  EXPECT_TRUE(checkout_file()->pending());
  EXPECT_EQ(stored(1).hours, 0);
}

TEST_F(CheckInTest, AddsTheElapsedTimeWithCarries) {
  struct Case {
    std::int32_t record_number;
    std::int64_t elapsed_seconds;
    int hours, minutes, seconds;
  };
  const Case cases[] = {
      {1, 7199, 2, 0, 0},  // 1:59:59 on 0:00:01
      {2, 59, 1, 0, 58},   // 59 s on 0:59:59
  };
  for (const Case& c : cases) {
    TempOffice case_office;
    case_office.create(kDrawings, kProjects);
    StoreRig case_rig(case_office);
    CheckoutEntry entry{c.record_number == 1 ? "DAM     " : "BRIDGE  ",
                        c.record_number == 1 ? "D100    " : "B100    ", kCheckoutTime,
                        c.record_number};
    testing::write_checkout(case_office, entry);
    case_rig.clock.set(kCheckoutTime + c.elapsed_seconds);
    case_rig.store.open_and_position();
    EXPECT_EQ(case_rig.store.current_record_number(), c.record_number);
    StoreRig reader(case_office);
    reader.store.open_and_position();  // nothing pending any more: no question
    EXPECT_TRUE(reader.alert.questions.empty());
    reader.store.read_record(c.record_number);
    const DrawingRecord& record = reader.store.current_record();
    EXPECT_EQ(record.hours, c.hours) << c.elapsed_seconds;
    EXPECT_EQ(record.minutes, c.minutes) << c.elapsed_seconds;
    EXPECT_EQ(record.seconds, c.seconds) << c.elapsed_seconds;
  }
}

TEST_F(CheckInTest, AsksWithTheEntrysNamesAndMarksTheCheckoutDone) {
  check_out(3, 2 * 3600 + 5 * 60 + 7);
  rig.store.open_and_position();
  ASSERT_EQ(rig.alert.questions.size(), 1u);
  EXPECT_EQ(rig.alert.questions[0].first, "Drawing D200     in project DAM      has been checked out.");
  EXPECT_EQ(rig.alert.questions[0].second, "Do you wish to check it in ?");
  EXPECT_EQ(rig.store.current_record_number(), 3);
  const auto entry = checkout_file();
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->pending());
  EXPECT_EQ(entry->record_number, 3);
  EXPECT_EQ(entry->drawing_name, "D200    ");
  EXPECT_EQ(rig.store.current_record().hours, 2);
  EXPECT_EQ(stored(3).minutes, 5);
}

TEST_F(CheckInTest, EscapeAtTheQuestionChecksIn) {
  check_out(3, 60);
  rig.alert.answers = {shell::AlertAnswer::cancelled};
  rig.store.open_and_position();
  EXPECT_FALSE(checkout_file()->pending());
  EXPECT_EQ(stored(3).minutes, 1);
}

TEST_F(CheckInTest, AnsweringNoKeepsTheCheckoutPendingAndAsksAgain) {
  check_out(3, 600);
  rig.alert.answers = {shell::AlertAnswer::no};
  rig.store.open_and_position();
  EXPECT_EQ(rig.store.current_record_number(), 3);
  EXPECT_TRUE(checkout_file()->pending());
  EXPECT_EQ(stored(3).minutes, 0);
  EXPECT_TRUE(rig.note_dialog.prompts.empty());
  // Repositioning (deleting the first record) asks again.
  rig.store.read_record(2);
  rig.store.delete_current_record();
  EXPECT_EQ(rig.alert.questions.size(), 2u);
}

TEST_F(CheckInTest, ClockSetBackLeavesTheCheckoutPending) {
  for (std::int64_t elapsed : {0, -3600}) {
    check_out(1, elapsed);
    rig.store.close();
    rig.store.open_and_position();
    EXPECT_EQ(rig.store.current_record_number(), 1) << elapsed;
    EXPECT_TRUE(checkout_file()->pending()) << elapsed;
    EXPECT_EQ(stored(1).seconds, 1) << elapsed;
  }
  EXPECT_FALSE(std::filesystem::exists(office.file(".TIM")));
}

TEST_F(CheckInTest, NoteDialogOkReplacesTheNotesCancelKeepsThem) {
  check_out(1, 30);
  rig.note_dialog.result = NoteDialogResult::ok;
  rig.note_dialog.new_first_line = "checked";
  rig.note_dialog.new_second_line = "second line";
  rig.store.open_and_position();
  ASSERT_EQ(rig.note_dialog.prompts.size(), 1u);
  EXPECT_EQ(rig.note_dialog.prompts[0], "Enter note for drawing\nD100    ");
  EXPECT_EQ(rig.note_dialog.shown_lines.first, pad_to_width("first note line", 50));
  EXPECT_EQ(rig.note_dialog.shown_lines.second, std::string(50, ' '));
  EXPECT_EQ(stored(1).notes, pad_to_width("checked", 50) + pad_to_width("second line", 50));
  EXPECT_EQ(rig.display.marks, 1);

  check_out(1, 30);
  rig.note_dialog.result = NoteDialogResult::cancel;
  rig.store.close();
  rig.store.open_and_position();
  EXPECT_FALSE(checkout_file()->pending());
  const DrawingRecord record = stored(1);
  EXPECT_EQ(record.notes, pad_to_width("checked", 50) + pad_to_width("second line", 50));
  EXPECT_EQ(record.minutes, 1);  // both check-ins counted
  EXPECT_EQ(rig.display.marks, 1);
}

TEST_F(CheckInTest, CheckInWithoutAskingAndCheckOutAgain) {
  rig.store.open_and_position();
  const std::int64_t time = rig.check_in.check_out("DAM     ", "D100    ", 1);
  EXPECT_EQ(time, rig.clock.seconds_since_1970());
  rig.clock.advance(125);
  EXPECT_EQ(rig.check_in.check_in(false), 1);
  EXPECT_TRUE(rig.alert.questions.empty());
  EXPECT_EQ(stored(1).minutes, 2);
  std::string drawing, project;
  EXPECT_EQ(rig.check_in.last_check_out(drawing, project), 1);
  EXPECT_EQ(drawing, "D100    ");
  EXPECT_EQ(project, "DAM     ");
}

TEST_F(CheckInTest, LastCheckoutOfAMissingOrShortFileLeavesTheBuffers) {
  rig.store.open_and_position();
  std::string drawing = "keep", project = "keep";
  EXPECT_EQ(rig.check_in.last_check_out(drawing, project), -1);
  std::ofstream(office.file(".CIO"), std::ios::binary) << std::string(25, 'x');
  EXPECT_EQ(rig.check_in.last_check_out(drawing, project), -1);
  EXPECT_EQ(rig.check_in.check_in(true), -1);
  EXPECT_EQ(drawing, "keep");
  EXPECT_EQ(project, "keep");
}

TEST_F(CheckInTest, CheckOutIntoAMissingDirectoryFails) {
  rig.settings.drawing_database = "C:\\NOWHERE\\OFFICE";
  EXPECT_EQ(rig.check_in.check_out("DAM     ", "D100    ", 1), -1);
}

TEST_F(CheckInTest, MissingTimeLogIsCreatedWithItsSixFields) {
  check_out(3, 2 * 3600 + 5 * 60 + 7);
  rig.note_dialog.result = NoteDialogResult::ok;
  rig.note_dialog.new_first_line = "new sheet";
  rig.store.open_and_position();

  dbase::TableLibrary library(15);
  auto log = library.open_table(office.file(".TIM"));
  ASSERT_EQ(log.status, dbase::Status::ok);
  ASSERT_EQ(log.table->field_count(), 6);
  const char* names[] = {"PROJECT", "DRAWING", "START", "END", "DIFF", "NOTES"};
  const int widths[] = {8, 8, 28, 28, 12, 100};
  for (int field = 0; field < 6; ++field) {
    EXPECT_EQ(log.table->fields()[field].name, names[field]);
    EXPECT_EQ(log.table->fields()[field].width, widths[field]);
    EXPECT_EQ(log.table->fields()[field].type, dbase::FieldType::character);
  }
  ASSERT_EQ(log.table->record_count().count, 1);
  ASSERT_EQ(log.table->read_row(1), dbase::Status::ok);
  std::string text;
  log.table->get_field(0, text);
  EXPECT_EQ(text, "DAM     ");
  log.table->get_field(1, text);
  EXPECT_EQ(text, "D200    ");
  log.table->get_field(2, text);
  EXPECT_EQ(text, "Fri Jan 15 08:00:00 2027\n   ");
  log.table->get_field(3, text);
  EXPECT_EQ(text, "Fri Jan 15 10:05:07 2027\n   ");
  log.table->get_field(4, text);
  EXPECT_EQ(text, "     2: 5: 7");
  log.table->get_field(5, text);
  EXPECT_EQ(text, pad_to_width("new sheet", 100));
  log.table->close();

  // A second check-in appends to the existing log.
  check_out(2, 10);
  rig.store.close();
  rig.store.open_and_position();
  auto again = library.open_table(office.file(".TIM"));
  EXPECT_EQ(again.table->record_count().count, 2);
  again.table->close();

  if (!test_support::python_dbf_available()) GTEST_SKIP() << "python3-dbf is not installed";
  EXPECT_EQ(test_support::python_dbf_field_names(office.file(".TIM")),
            (std::vector<std::string>{"project", "drawing", "start", "end", "diff", "notes"}));
  const std::vector<test_support::DbfRow> rows = test_support::read_with_python_dbf(office.file(".TIM"));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].fields.size(), 6u);
  EXPECT_EQ(rows[0].fields[0], "DAM     ");
  EXPECT_EQ(rows[0].fields[1], "D200    ");
  EXPECT_EQ(rows[0].fields[2], "Fri Jan 15 08:00:00 2027\n   ");
  EXPECT_EQ(rows[0].fields[4], "     2: 5: 7");
  EXPECT_EQ(rows[0].fields[5], pad_to_width("new sheet", 100));
}

TEST_F(CheckInTest, TimeLogThatCannotBeMadeIsAWarningAndTheStoreGoesOn) {
  std::filesystem::create_directory(office.file(".TIM"));  // a directory in its place
  check_out(1, 90);
  rig.store.open_and_position();
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0], (Message{"Warning:", "Could not create log file."}));
  EXPECT_FALSE(checkout_file()->pending());
  EXPECT_EQ(stored(1).minutes, 1);
  // The library's status word was set back: the store keeps working.
  rig.store.next_record();
  EXPECT_EQ(rig.store.current_record_number(), 3);
}

TEST_F(CheckInTest, ExistingTimeLogThatCannotBeOpenedIsKeptAsItIs) {
  // A log the library cannot open (damaged, or written by something else) is
  // never made again over its rows: the row is lost, the file stays.
  const std::string damaged = "\x03\x7B\x01\x0Fnot a complete table header";
  std::ofstream(office.file(".TIM"), std::ios::binary) << damaged;
  check_out(1, 90);
  rig.store.open_and_position();
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0], (Message{"Warning:", "Could not open log file."}));
  std::ifstream file(office.file(".TIM"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, damaged);
  EXPECT_FALSE(checkout_file()->pending());
  EXPECT_EQ(stored(1).minutes, 1);
  rig.store.next_record();
  EXPECT_EQ(rig.store.current_record_number(), 3);
}

// Makes a file immutable (or not again), so that even root cannot rewrite it;
// false where the file system or the process's rights do not allow it.
bool set_immutable(const std::filesystem::path& file, bool immutable) {
  const int descriptor = open(file.c_str(), O_RDONLY);
  if (descriptor < 0) return false;
  int flags = 0;
  bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(descriptor);
  return done;
}

TEST_F(CheckInTest, CheckoutFileThatCannotBeRewrittenStoresNothingAndStaysPending) {
  check_out(1, 600);
  if (!set_immutable(office.file(".CIO"), true)) {
    GTEST_SKIP() << "this file system cannot make the check-out file unwritable";
  }
  rig.store.open_and_position();
  set_immutable(office.file(".CIO"), false);
  EXPECT_EQ(rig.store.current_record_number(), 1);
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0],
            (Message{"Warning:", "Could not update check-out file.\nDrawing not checked in."}));
  EXPECT_EQ(rig.store.current_record().minutes, 0);  // the shown record is the stored one
  EXPECT_EQ(stored(1).minutes, 0);
  EXPECT_TRUE(checkout_file()->pending());
  EXPECT_FALSE(std::filesystem::exists(office.file(".TIM")));

  // The next start checks the period in once.
  rig.store.close();
  rig.store.open_and_position();
  EXPECT_EQ(stored(1).minutes, 10);
  EXPECT_FALSE(checkout_file()->pending());
}

}  // namespace
}  // namespace tessary::db
