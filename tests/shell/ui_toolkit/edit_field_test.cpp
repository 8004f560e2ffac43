// The one-line editor under forms, prompts and entry lines, the choice
// field's stepping and the configurable styles.
#include <gtest/gtest.h>

#include "shell/ui_toolkit/choice_field.h"
#include "shell/ui_toolkit/edit_field.h"
#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::headless;

Event key(Key which) { return Event::key_press(which); }

TEST(EditFieldTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string start;
    int cursor;
    std::vector<Event> keys;
    std::string text;
    int final_cursor;
  };
  const Case cases[] = {
      {"insert in the middle", "AC", 1, {Event::character_typed('B')}, "ABC", 2},
      {"full text refuses", "ABCD", 4, {Event::character_typed('E')}, "ABCD", 4},
      {"trailing blank gives way", "AB  ", 0, {Event::character_typed('X'), Event::character_typed('Y'),
                                               Event::character_typed('Z')}, "XYAB", 2},
      {"backspace at the start", "AB", 0, {key(Key::backspace)}, "AB", 0},
      {"backspace", "AB", 2, {key(Key::backspace)}, "A", 1},
      {"delete at the end", "AB", 2, {key(Key::delete_key)}, "AB", 2},
      {"delete", "AB", 0, {key(Key::delete_key)}, "B", 0},
      {"home and end", "ABC", 1, {key(Key::home), Event::character_typed('<'), key(Key::end)}, "<ABC", 4},
      {"left stops at 0", "AB", 0, {key(Key::left), key(Key::left)}, "AB", 0},
      {"right stops at the end", "AB", 1, {key(Key::right), key(Key::right)}, "AB", 2},
      {"ctrl+y empties", "ABC", 2, {Event::key_press(Key::ctrl_letter, 'Y')}, "", 0},
      {"control characters are not typed", "A", 1, {Event::character_typed('\x07')}, "A", 1},
  };
  for (const Case& test : cases) {
    EditField field(4);
    field.set_text(test.start);
    field.place_cursor(test.cursor);
    for (const Event& event : test.keys) field.handle_key(event);
    EXPECT_EQ(field.text(), test.text) << test.name;
    EXPECT_EQ(field.cursor(), test.final_cursor) << test.name;
  }
}

TEST(EditFieldTest, TextIsCutAtItsTerminatorAndLength) {
  EditField field(8);
  field.set_text(std::string_view("A100\0JUNK", 9));
  EXPECT_EQ(field.text(), "A100");
  field.set_text("A100B200C300");
  EXPECT_EQ(field.text(), "A100B200");
  field.set_text("A1      ");
  field.place_cursor_at_end();
  EXPECT_EQ(field.cursor(), 2);
  field.set_length(3);
  EXPECT_EQ(field.text(), "A1 ");
}

// Forms size their boxes to exactly the field's characters (8 characters in
// 64 pixels): every character must stay on screen, also with the cursor at
// the end of a full text.
TEST(EditFieldTest, BoxOfExactlyItsCharactersShowsTheWholeText) {
  struct Case {
    const char* name;
    int length;
    int box_width_px;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"exact width", 8, 64, "HARBOUR1", "HARBOUR1"},
      {"a little wider", 8, 70, "HARBOUR1", "HARBOUR1"},
      {"narrower box scrolls to keep the cursor cell", 8, 40, "HARBOUR1", "UR1"},
  };
  for (const Case& test : cases) {
    auto toolkit = headless("key Enter\n");
    EditField field(test.length);
    field.set_text(test.text);
    field.place_cursor(static_cast<int>(test.text.size()));
    const gfx::Rect box = gfx::Rect::from_size(100, 100, test.box_width_px, 20);
    field.paint(toolkit->painter(), box, true, Editing::editable);
    std::string shown;
    for (const gfx::TextRun& run : toolkit->surface().visible_text_runs()) {
      if (run.origin.y >= box.top && run.origin.y < box.bottom) shown += run.text;
    }
    EXPECT_EQ(shown, test.shown) << test.name;
  }
}

TEST(ChoiceFieldTest, StepsWrapAround) {
  ChoiceField choice({"   A    ", "   B    ", " CUSTOM "});
  choice.previous();
  EXPECT_EQ(choice.index(), 2);
  choice.next();
  EXPECT_EQ(choice.text(), "   A    ");
  choice.set_index(7);
  EXPECT_EQ(choice.index(), 0);
  ChoiceField empty;
  empty.next();
  EXPECT_EQ(empty.text(), "");
}

TEST(StyleTest, ConfiguredColoursAreUsed) {
  auto toolkit = headless("key Enter\n");
  EXPECT_TRUE(toolkit->tk_set_style_colour(Style::dialog_text, 12));
  EXPECT_TRUE(toolkit->tk_set_style_colour(Style::title_text, 15));
  EXPECT_FALSE(toolkit->tk_set_style_colour(static_cast<Style>(3), 9));
  Box box("Information:");
  box.set_text("Saved.");
  toolkit->tk_box_open(box, kCentred, kCentred);
  int title_colour = -1;
  int text_colour = -1;
  for (const gfx::TextRun& run : toolkit->surface().visible_text_runs()) {
    if (run.text == "Information:") title_colour = run.colour;
    if (run.text == "Saved.") text_colour = run.colour;
  }
  EXPECT_EQ(title_colour, 15);
  EXPECT_EQ(text_colour, 12);
}

}  // namespace
}  // namespace tessary::tk
