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

// A preferences form: 0 Use (check box, U), 1 Path (edit, P), 2 Fill
// (check box, F), 3 OK, 4 Cancel.
struct PreferencesForm {
  PreferencesForm() : form("Preferences", 300, 200) {
    form.add_check_box("Use", {20, 30, 200, 46}, false, 'U');
    const int path = form.add_edit("Path", {70, 54, 250, 70}, 20);
    form.control(path).hot_key = 'P';
    form.add_check_box("Fill", {20, 78, 200, 94}, false, 'F');
    form.add_button("OK", {40, 150, 100, 170}, 'O');
    form.add_button("Cancel", {160, 150, 230, 170}, 'C');
  }
  Form form;
};

TEST(FormTest, HotKeyOfAFieldPutsTheCursorThere) {
  struct Case {
    const char* script;
    int result;
    const char* path;
    bool fill;
  };
  const Case cases[] = {
      // Typed after Alt+P, the C of the path goes into the field, not to Cancel.
      {"key Alt+P\ntype C:\\FONTS\nkey Alt+O\n", 3, "C:\\FONTS", false},
      // From the field, Alt+F toggles the check box and the next letters
      // press buttons again.
      {"key Alt+P\ntype X\nkey Alt+F\ntype O\n", 3, "X", true},
      {"key Alt+F\ntype C\n", 4, "", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.script);
    auto toolkit = headless(test.script);
    PreferencesForm preferences;
    toolkit->tk_box_open(preferences.form, 20, 20);
    EXPECT_EQ(toolkit->tk_run_form(preferences.form), test.result);
    EXPECT_EQ(preferences.form.text(1), test.path);
    EXPECT_EQ(preferences.form.checked(2), test.fill);
    toolkit->tk_box_close(preferences.form);
  }
}

TEST(FormTest, OnlyTheFocusedControlShowsAFocusFrame) {
  // Tabbed from Use through Path to Fill, then through both buttons and
  // round to Use again: the frame goes with the focus each time.
  for (int tabs = 0; tabs <= 5; ++tabs) {
    SCOPED_TRACE(tabs);
    std::string script;
    for (int tab = 0; tab < tabs; ++tab) script += "key Tab\n";
    auto toolkit = headless(script + "key Escape\n");
    PreferencesForm preferences;
    toolkit->tk_box_open(preferences.form, 20, 20);
    ASSERT_EQ(toolkit->tk_run_form(preferences.form), -1);
    const int focus = preferences.form.focus();
    EXPECT_EQ(focus, tabs % 5);
    const gfx::Rect& form = preferences.form.rect();
    const gfx::Rect& box = preferences.form.control(focus).box;
    const gfx::Rect focused{form.left + box.left, form.top + box.top, form.left + box.right, form.top + box.bottom};
    const int selection = Theme{}.selection;
    int inside = 0, outside = 0;
    for (int y = form.top; y < form.bottom; ++y) {
      for (int x = form.left; x < form.right; ++x) {
        if (toolkit->surface().pixel(x, y) != selection) continue;
        (focused.contains({x, y}) ? inside : outside) += 1;
      }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    toolkit->tk_box_close(preferences.form);
  }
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
