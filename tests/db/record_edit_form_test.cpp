#include "db/record_form.h"

#include <gtest/gtest.h>

#include <string>

namespace tessary::db {
namespace {

std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(RecordEditForm, HasFifteenItemsWithTheConfiguredLabels) {
  FieldLabels labels;
  labels.set_general_label(1, "Sheet Size      ");
  const auto form = make_record_form(RecordFormMode::modify, labels);
  ASSERT_EQ(form->count(), 15);
  EXPECT_EQ(form->title(), "Modify Record");
  EXPECT_EQ(form->control(5).label, "Sheet Size      ");
  EXPECT_EQ(form->control(10).label, "Revision Level  ");
  EXPECT_EQ(form->control(static_cast<int>(RecordFormItem::drawing_name)).editing,
            tk::Editing::shown_only);
  EXPECT_EQ(form->control(static_cast<int>(RecordFormItem::project)).editing,
            tk::Editing::shown_only);
  const auto fresh = make_record_form(RecordFormMode::new_record, labels);
  EXPECT_EQ(fresh->title(), "New Record");
  EXPECT_EQ(fresh->control(static_cast<int>(RecordFormItem::drawing_name)).editing,
            tk::Editing::editable);
  EXPECT_EQ(fresh->control(static_cast<int>(RecordFormItem::project)).editing,
            tk::Editing::shown_only);
}

TEST(RecordEditForm, TextsComeBackPaddedToTheirFields) {
  const auto form = make_record_form(RecordFormMode::new_record, FieldLabels{});
  DrawingRecord record;
  record.drawing_name = "a1";
  record.project = "DAM";
  record.description = std::string(50, 'x') + "tail";
  record.path = "C:\\PLANS";
  fill_record_form(*form, record);
  EXPECT_EQ(form->line(0, 0), std::string(50, 'x'));
  EXPECT_EQ(form->line(0, 1), "tail");

  DrawingRecord stored;
  read_record_form(*form, record.path, stored);
  EXPECT_EQ(stored.drawing_name, "a1      ");  // upper case comes later, on OK
  EXPECT_EQ(stored.project, "DAM     ");
  EXPECT_EQ(stored.lookup_name, blanks(30));
  EXPECT_EQ(stored.description, std::string(50, 'x') + "tail" + blanks(46));
  EXPECT_EQ(stored.notes, blanks(100));
  EXPECT_EQ(stored.general_fields[5], blanks(16));
  EXPECT_EQ(stored.path, "C:\\PLANS" + blanks(119));
}

TEST(RecordEditForm, PathBeyondTheShownCharactersIsKeptUnlessTheShownPartChanged) {
  const std::string long_path = "C:\\" + std::string(61, 'A') + "\\TAIL";  // 69
  struct Case {
    const char* what;
    std::string stored;
    std::string typed;  // empty: leave the item as filled
    std::string expected;
  };
  const Case cases[] = {
      {"short path edited", "C:\\PLANS", "D:\\NEW", "D:\\NEW" + blanks(121)},
      {"long path untouched", long_path, "", long_path + blanks(127 - long_path.size())},
      {"long path edited", long_path, "E:\\OTHER", "E:\\OTHER" + blanks(119)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const auto form = make_record_form(RecordFormMode::modify, FieldLabels{});
    DrawingRecord record;
    record.path = test.stored;
    fill_record_form(*form, record);
    EXPECT_EQ(form->text(static_cast<int>(RecordFormItem::path)), test.stored.substr(0, 64));
    if (!test.typed.empty()) form->set_text(static_cast<int>(RecordFormItem::path), test.typed);
    DrawingRecord stored;
    read_record_form(*form, record.path, stored);
    EXPECT_EQ(stored.path, test.expected);
  }
}

}  // namespace
}  // namespace tessary::db
