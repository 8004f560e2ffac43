// The drawing database's side of the AutoCAD hand-off: which record stands
// behind each source, the full file name under the drawing's own project,
// and the check-in before the new check-out.
#include "db/hand_off_store_port.h"

#include <gtest/gtest.h>

#include <map>

#include "db/checkout_file.h"
#include "db/store_fixture.h"

namespace tessary::db {
namespace {

using testing::DrawingRow;
using testing::ProjectRow;
using testing::StoreRig;
using testing::TempOffice;

// Index order: BRIDGE B100 (2), DAM D100 (1).
const std::vector<DrawingRow> kDrawings = {
    {"DAM", "D100", "Dam plan", 1, 0, 0},
    {"BRIDGE", "B100", "Bridge"},
};
const std::vector<ProjectRow> kProjects = {{"BRIDGE", "C", "BRIDGES"}, {"DAM", "D", "DAMS"}};

class RecordedWindows final : public WindowRecordSource {
 public:
  const DrawingRecord* window_record(shell::SourceTitle source) const override {
    const auto found = records.find(source);
    return found == records.end() ? nullptr : &found->second;
  }
  std::map<shell::SourceTitle, DrawingRecord> records;
};

class HandOffStorePortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    office.create(kDrawings, kProjects);
    rig = std::make_unique<StoreRig>(office);
    rig->store.open_and_position();
    port = std::make_unique<StoreHandOffPort>(rig->store, rig->check_in);
  }

  TempOffice office;
  std::unique_ptr<StoreRig> rig;
  std::unique_ptr<StoreHandOffPort> port;
};

TEST_F(HandOffStorePortTest, TheRecordWindowGivesACopyOfTheCurrentRecord) {
  EXPECT_EQ(port->current_drawing_name(), "B100    ");
  const std::optional<shell::HandOffRecord> copy = port->source_record(shell::SourceTitle::record);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(*copy, hand_off_view(rig->store.current_record()));
  EXPECT_EQ(copy->project, "BRIDGE  ");
  EXPECT_EQ(copy->record_number, 2);
  EXPECT_EQ(copy->lookup_name.size(), kLookupNameWidth);
  // The port's own copy: moving the store's current record leaves it.
  rig->store.read_record(1);
  EXPECT_EQ(copy->drawing_name, "B100    ");
  EXPECT_EQ(copy->project, "BRIDGE  ");
}

TEST_F(HandOffStorePortTest, OtherSourcesGiveTheirWindowRecords) {
  for (const shell::SourceTitle source :
       {shell::SourceTitle::fv, shell::SourceTitle::drawing1, shell::SourceTitle::drawing3}) {
    EXPECT_FALSE(port->source_record(source).has_value()) << static_cast<int>(source);
  }
  RecordedWindows windows;
  DrawingRecord kept = rig->store.current_record();
  kept.drawing_name = "W300    ";
  kept.hours = 9;
  kept.record_number = 5;
  windows.records[shell::SourceTitle::drawing3] = kept;
  port->add_window_records(windows);

  const std::optional<shell::HandOffRecord> copy = port->source_record(shell::SourceTitle::drawing3);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->drawing_name, "W300    ");
  EXPECT_EQ(copy->hours, 9);
  EXPECT_EQ(copy->record_number, 5);
  EXPECT_FALSE(port->source_record(shell::SourceTitle::fv).has_value());
}

TEST_F(HandOffStorePortTest, TheFileNameFollowsTheDrawingsOwnProject) {
  // The current project is BRIDGE; the record handed over belongs to DAM.
  ASSERT_EQ(rig->projects.current.name, "BRIDGE  ");
  shell::HandOffRecord record;
  record.drawing_name = "D100    ";
  record.project = "DAM     ";
  struct Case {
    const char* path;
    const char* expected;
  };
  for (const Case& test : {Case{"@PROJECT", "D:\\DAMS\\D100.DWG"},
                           Case{"C:\\PLANS  ", "C:\\PLANS\\D100.DWG"}}) {
    record.path = test.path;
    EXPECT_EQ(port->drawing_file_name(record), test.expected);
    EXPECT_EQ(rig->projects.current.name, "DAM     ");
  }
}

TEST_F(HandOffStorePortTest, APendingCheckoutIsCheckedInBeforeTheNewOne) {
  EXPECT_FALSE(port->last_checkout_drawing().has_value());
  CheckoutEntry pending;
  pending.project = "DAM     ";
  pending.drawing_name = "D100    ";
  pending.record_number = 1;
  pending.checkout_time = 1'800'000'000;
  testing::write_checkout(office, pending);
  rig->clock.set(1'800'000'000 + 3600);

  const shell::HandOffRecord record = *port->source_record(shell::SourceTitle::record);
  port->check_in_and_check_out(record);

  EXPECT_TRUE(rig->alert.questions.empty());  // checked in without asking
  EXPECT_EQ(rig->note_dialog.prompts.size(), 1u);
  rig->store.read_record(1);
  EXPECT_EQ(rig->store.current_record().hours, 2);
  const std::optional<CheckoutEntry> now = CheckoutFile(office.paths(), "C:\\OFFICE.CIO").read();
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(now->drawing_name, "B100    ");
  EXPECT_EQ(now->project, "BRIDGE  ");
  EXPECT_EQ(now->record_number, 2);
  EXPECT_EQ(now->checkout_time, 1'800'000'000 + 3600);
  EXPECT_EQ(port->last_checkout_drawing(), std::optional<std::string>("B100    "));
}

}  // namespace
}  // namespace tessary::db
