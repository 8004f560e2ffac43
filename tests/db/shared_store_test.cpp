// Two stores on one drawing database, as two stations: each change one makes
// is seen by the other's next update, delete and start-up.
#include <gtest/gtest.h>

#include "db/elapsed_time.h"
#include "db/layouts/table_layouts.h"
#include "db/record_store.h"
#include "db/store_fixture.h"
#include "db/store_scan.h"
#include "shell/message_texts.h"

namespace tessary::db {
namespace {

using testing::DrawingRow;
using testing::Message;
using testing::ProjectRow;
using testing::StoreRig;
using testing::TempOffice;
namespace texts = shell::shared_database_text;

// Index order: BRIDGE B100 (3), BRIDGE B200 (1), DAM D100 (2), DAM D200 (5),
// TUNNEL T100 (4).
const std::vector<DrawingRow> kFiveDrawings = {
    {"BRIDGE", "B200", "Second bridge sheet"}, {"DAM", "D100", "Dam plan"},
    {"BRIDGE", "B100", "First bridge sheet"},  {"TUNNEL", "T100", "Tunnel section"},
    {"DAM", "D200", "Dam section"},
};
const std::vector<ProjectRow> kThreeProjects = {
    {"BRIDGE", "C", "BRIDGE"}, {"DAM", "D", "DAM"}, {"TUNNEL", "", "TUN"}};
constexpr std::int32_t kDamD100 = 2;

class SharedStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    office.create(kFiveDrawings, kThreeProjects);
    for (StoreRig* rig : {&a, &b}) {
      rig->store.set_alert(&rig->alert);
      ASSERT_EQ(rig->store.open_and_position(), 0);
      ASSERT_EQ(rig->store.read_record(kDamD100), 0);
    }
  }
  std::string lookup_on_disk(std::int32_t record) {
    dbase::TableLibrary library;
    auto table = library.open_table(office.file(drawing_table_extension));
    table.table->read_row(record);
    std::string text;
    table.table->get_field(drawing_field::lookup_name, text);
    return text;
  }

  TempOffice office;
  StoreRig a{office};
  StoreRig b{office};
};

TEST_F(SharedStoreTest, AnUpdateOfARowDeletedAtTheOtherStationIsNotWrittenAndMovesOn) {
  ASSERT_EQ(a.store.delete_current_record(), 0);
  b.store.current_record().lookup_name = "Edited at B";
  EXPECT_EQ(b.store.update_current_record(), static_cast<int>(StoreOutcome::deleted_elsewhere));
  EXPECT_EQ(b.messages.shown, (std::vector<Message>{{"Warning:", texts::kDrawingDeleted}}));
  EXPECT_EQ(b.store.read_record(kDamD100), -1);
  // B stands on the record that followed, as after its own delete.
  b.store.read_record(5);
  EXPECT_EQ(b.store.current_record().drawing_name, "D200    ");
}

TEST_F(SharedStoreTest, BothStationsDeletingOneRecordIsNoFailure) {
  ASSERT_EQ(a.store.delete_current_record(), 0);
  ASSERT_EQ(b.store.delete_current_record(), 0);
  EXPECT_EQ(b.store.current_record_number(), 5);
  EXPECT_EQ(b.store.library()->status(), dbase::Status::ok);
  testing::scan_first(b.store);
  int live = 1;
  while (testing::scan_next(b.store) == 0) ++live;
  EXPECT_EQ(live, 4);
}

TEST_F(SharedStoreTest, AnUpdateOverTheOtherStationsChangeAsksAndNoKeepsIt) {
  a.store.current_record().lookup_name = "Edited at A";
  ASSERT_EQ(a.store.update_current_record(), 0);

  b.alert.answers = {shell::AlertAnswer::no};
  b.store.current_record().lookup_name = "Edited at B";
  EXPECT_EQ(b.store.update_current_record(), static_cast<int>(StoreOutcome::kept_other));
  ASSERT_EQ(b.alert.questions.size(), 1u);
  EXPECT_EQ(b.alert.questions[0].first, "Drawing D100 was changed at another station.");
  EXPECT_EQ(b.store.current_record().lookup_name, pad_to_width("Edited at A", kLookupNameWidth));
  EXPECT_EQ(lookup_on_disk(kDamD100), pad_to_width("Edited at A", kLookupNameWidth));

  // Yes overwrites; the station's next update asks nothing.
  b.alert.answers = {shell::AlertAnswer::yes};
  a.store.current_record().lookup_name = "Again at A";
  ASSERT_EQ(a.store.update_current_record(), 0);
  b.store.current_record().lookup_name = "Edited at B";
  EXPECT_EQ(b.store.update_current_record(), 0);
  EXPECT_EQ(lookup_on_disk(kDamD100), pad_to_width("Edited at B", kLookupNameWidth));
  b.store.current_record().lookup_name = "Once more at B";
  EXPECT_EQ(b.store.update_current_record(), 0);
  EXPECT_EQ(b.alert.questions.size(), 2u);
  EXPECT_TRUE(a.alert.questions.empty());
}

TEST_F(SharedStoreTest, TheCheckInsTimeGoesOntoTheRowAsItStandsNow) {
  a.store.current_record().lookup_name = "Edited at A";
  ASSERT_EQ(a.store.update_current_record(), 0);
  bool held = true;
  const std::string notes = pad_to_width("Checked in at B", kNotesWidth);
  EXPECT_EQ(b.store.store_check_in(split_elapsed(2 * 3600 + 61), &notes, held), StoreOutcome::stored);
  EXPECT_FALSE(held);
  EXPECT_EQ(lookup_on_disk(kDamD100), pad_to_width("Edited at A", kLookupNameWidth));
  EXPECT_EQ(b.store.current_record().hours, 2);
  EXPECT_EQ(b.store.current_record().minutes, 1);
  EXPECT_EQ(b.store.current_record().notes, notes);
  EXPECT_TRUE(b.alert.questions.empty());
}

TEST_F(SharedStoreTest, AStartUpOnAnEntryWhoseRowIsDeletedStepsOnToALiveRecord) {
  // BRIDGE B100 and B200 marked deleted with their entries still in the
  // index, as a station leaves them between its two steps (or dBASE's own
  // DELETE does).
  {
    dbase::TableLibrary library;
    auto table = library.open_table(office.file(drawing_table_extension));
    ASSERT_EQ(table.table->mark_deleted(3), dbase::Status::ok);
    ASSERT_EQ(table.table->mark_deleted(1), dbase::Status::ok);
  }
  StoreRig c{office};
  ASSERT_EQ(c.store.open_and_position(), 0);
  EXPECT_EQ(c.store.current_record_number(), kDamD100);
  EXPECT_EQ(c.store.current_record().drawing_name, "D100    ");
  EXPECT_EQ(c.store.key_text(), "DAM     D100    ");
}

}  // namespace
}  // namespace tessary::db
