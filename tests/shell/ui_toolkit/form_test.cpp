// Forms: the ending control, cancelling, field editing, two-line edits,
// check boxes, choice fields, fields shown only and buttons that cannot be
// chosen.
#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::headless;
using testing::last_line;

// A small record form: 0 Drawing (shown only), 1 Lookup Name, 2 Description
// (two lines of 10), 3 Keep (check box), 4 Units (choice), 5 OK, 6 Fill,
// 7 Cancel.
struct RecordForm {
  RecordForm() : form("Modify Record", 400, 300) {
    form.add_edit("Drawing", {82, 40, 146, 60}, 8, Editing::shown_only);
    form.add_edit("Lookup Name", {115, 70, 275, 90}, 12);
    form.add_two_line_edit("Description", {100, 120, 190, 157}, 10);
    form.add_check_box("Keep", {100, 170, 200, 190});
    form.add_choice("Units", {100, 200, 230, 220}, {"  Inches    ", "Millimeters "});
    form.add_button("OK", {40, 250, 96, 270});
    form.add_button("Fill", {160, 250, 216, 270});
    form.add_button("Cancel", {280, 250, 336, 270});
    form.set_text(0, "A100    ");
    form.set_text(1, "GROUND      ");
  }
  Form form;
};

TEST(FormTest, EndingControlAndCancel) {
  struct Case {
    const char* script;
    int result;
  };
  const Case cases[] = {
      {"key Escape\n", -1},
      {"key Alt+O\n", 5},
      {"key Alt+F\n", 6},
      {"key Shift+Tab\nkey Enter\n", 7},  // from the first field back to Cancel
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n", 5},
      {"key Shift+Tab\nkey Left\nkey Space\n", 6},
  };
  for (const Case& test : cases) {
    auto toolkit = headless(test.script);
    RecordForm record;
    toolkit->tk_box_open(record.form, 20, 20);
    EXPECT_EQ(toolkit->tk_run_form(record.form), test.result) << test.script;
    toolkit->tk_box_close(record.form);
  }
}

TEST(FormTest, EditingFieldsTwoLineEditsCheckBoxesAndChoices) {
  // Lookup Name gets the cursor first (Drawing is shown only); End, typing
  // into its blank padding, then the two lines, the check box and the
  // choice.
  auto toolkit = headless(
      "key Home\nkey Delete\nkey Delete\ntype X\nkey Enter\n"
      "type first\nkey Enter\ntype second\nkey Up\nkey End\ntype !\nkey Tab\n"
      "key Space\nkey Tab\nkey Right\nkey Tab\nkey Enter\n");
  RecordForm record;
  toolkit->tk_box_open(record.form, kCentred, kCentred);
  EXPECT_EQ(toolkit->tk_run_form(record.form), 5);
  EXPECT_EQ(record.form.text(0), "A100    ");
  EXPECT_EQ(record.form.text(1), "XOUND      ");
  EXPECT_EQ(record.form.line(2, 0), "first!");
  EXPECT_EQ(record.form.line(2, 1), "second");
  EXPECT_TRUE(record.form.checked(3));
  EXPECT_EQ(record.form.choice(4), 1);
  EXPECT_EQ(last_line(*toolkit, "form"),
            "form\tModify Record\t5\tA100    \tXOUND      \tfirst!\\nsecond\t[X]\tMillimeters \tOK\tFill\tCancel");
}

TEST(FormTest, FullFieldGivesUpTrailingBlanksButNotCharacters) {
  auto toolkit = headless("key Home\ntype ABCDEFGHIJKLMNOP\nkey Alt+O\n");
  RecordForm record;
  toolkit->tk_run_form(record.form);  // opens centred
  EXPECT_EQ(record.form.text(1), "ABCDEFGROUND");
  EXPECT_EQ(record.form.text(1).size(), 12u);
}

TEST(FormTest, UnavailableButtonAndShownOnlyFieldIgnoreTheMouse) {
  auto toolkit = headless("");
  RecordForm probe;
  toolkit->tk_box_open(probe.form, 20, 20);
  const gfx::Rect form = probe.form.rect();
  toolkit->tk_box_close(probe.form);
  auto click = [&](gfx::Rect box) {
    return "click " + std::to_string(form.left + box.left + 5) + " " + std::to_string(form.top + box.top + 5) + "\n";
  };
  toolkit = headless(click({160, 250, 216, 270}) + click({82, 40, 146, 60}) + "type Z\n" +
                     click({280, 250, 336, 270}));
  RecordForm record;
  record.form.set_selectable(6, Selectable::no);
  toolkit->tk_box_open(record.form, 20, 20);
  EXPECT_EQ(toolkit->tk_run_form(record.form), 7);
  EXPECT_EQ(record.form.text(0), "A100    ");
  // The cursor stayed in Lookup Name, after its last character.
  EXPECT_EQ(record.form.text(1), "GROUNDZ     ");
}

TEST(FormTest, MouseTogglesCheckBoxesStepsChoicesAndPlacesTheCursor) {
  auto at = [](gfx::Rect box, int dx, int dy) {
    return std::to_string(20 + box.left + dx) + " " + std::to_string(20 + box.top + dy) + "\n";
  };
  // Check box twice and once more; choice: left click on, right click back
  // twice (wrapping); a click in the second description line, typing.
  auto toolkit = headless("click " + at({100, 170, 200, 190}, 5, 5) + "click " + at({100, 170, 200, 190}, 5, 5) +
                          "click " + at({100, 170, 200, 190}, 5, 5) + "click " + at({100, 200, 230, 220}, 60, 5) +
                          "rclick " + at({100, 200, 230, 220}, 60, 5) + "rclick " + at({100, 200, 230, 220}, 60, 5) +
                          "click " + at({100, 120, 190, 157}, 3, 30) + "type Z\nkey Escape\n");
  RecordForm record;
  toolkit->tk_box_open(record.form, 20, 20);
  EXPECT_EQ(toolkit->tk_run_form(record.form), -1);
  EXPECT_TRUE(record.form.checked(3));
  EXPECT_EQ(record.form.choice(4), 1);
  EXPECT_EQ(record.form.line(2, 0), "");
  EXPECT_EQ(record.form.line(2, 1), "Z");
}

TEST(FormTest, OversizedFormIsKeptOnTheScreen) {
  // The record edit dialog reaches 467 pixels down from (20, 20).
  auto toolkit = headless("");
  Form form("Modify Record", 598, 453);
  form.add_button("OK", {100, 447, 156, 467});
  toolkit->tk_box_open(form, 20, 20);
  EXPECT_LE(form.rect().bottom, 480);
  EXPECT_GE(form.rect().height(), 467);
  EXPECT_EQ(form.rect().left, 20);
}

}  // namespace
}  // namespace tessary::tk
