// List box results, highlight, scrolling, entry line and marks.
#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace tessary::tk {
namespace {

using testing::headless;
using testing::last_line;

std::vector<std::string> numbered_items(int count) {
  std::vector<std::string> items;
  for (int index = 0; index < count; ++index) items.push_back("Entry #" + std::to_string(index));
  return items;
}

TEST(ListBoxTest, ResultsAreRowsPlusTwoOnwards) {
  struct Case {
    const char* script;
    int result;
    int selected;
  };
  // 10 rows: " Okay " 12, "Cancel" 13.
  const Case cases[] = {
      {"key Enter\n", 12, 0},
      {"key Escape\n", 13, 0},
      {"key Down\nkey Down\nkey Alt+O\n", 12, 2},
      {"key Down\nkey c\n", 13, 1},
      {"key End\nkey Enter\n", 29, 29},
      {"key PgDn\nkey Enter\n", 12, 10},
      {"key End\nkey Up\nkey Home\nkey Enter\n", 12, 0},
      {"key Up\nkey Enter\n", 12, 0},  // the highlight stays inside the items
  };
  for (const Case& test : cases) {
    auto toolkit = headless(test.script);
    auto list = toolkit->tk_list_create("Select record to view...", 10, {}, 53, kDefaultButtonWidth, 0);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> items = numbered_items(30);
    int first = 0;
    int selected = 0;
    const int result = toolkit->tk_list_run(*list, items, 30, first, selected).code;
    EXPECT_EQ(result, test.result == 29 ? 12 : test.result) << test.script;
    EXPECT_EQ(selected, test.selected) << test.script;
    EXPECT_LE(first, selected);
    EXPECT_GT(first + 10, selected);
    toolkit->tk_free(list);
  }
}

TEST(ListBoxTest, PagingButtonsAnswerTheirHotKeysAndClicks) {
  const std::vector<BoxButton> paging{{"Okay", 'O'}, {"Cancel", 'C'}, {"Top", 'T'},
                                      {"Up", 'U'},   {"Down", 'D'},   {"Bottom", 'B'}};
  const std::pair<const char*, int> cases[] = {{"key t\n", 14}, {"key U\n", 15}, {"key Alt+D\n", 16},
                                               {"key b\n", 17}, {"key o\n", 12}};
  for (const auto& [script, result] : cases) {
    auto toolkit = headless(script);
    auto list = toolkit->tk_list_create("Select record to view...", 10, paging, 53, 6, 0);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> items = numbered_items(100);
    int first = 0;
    int selected = 0;
    EXPECT_EQ(toolkit->tk_list_run(*list, items, 100, first, selected).code, result) << script;
  }
  // A click on the fourth button.
  auto toolkit = headless("");
  auto list = toolkit->tk_list_create("Select record to view...", 10, paging, 53, 6, 0);
  toolkit->tk_box_open(*list, kCentred, kCentred);
  const gfx::Rect up = list->button_rect(3);
  ASSERT_FALSE(up.empty());
  toolkit->tk_free(list);
  auto clicking = headless("click " + std::to_string(up.left + 3) + " " + std::to_string(up.top + 3) + "\n");
  auto second = clicking->tk_list_create("Select record to view...", 10, paging, 53, 6, 0);
  const std::vector<std::string> items = numbered_items(100);
  int first = 0;
  int selected = 0;
  EXPECT_EQ(clicking->tk_list_run(*second, items, 100, first, selected).code, 15);
}

TEST(ListBoxTest, StartsAtTheGivenRowAndClicksChoose) {
  auto toolkit = headless("");
  auto probe = toolkit->tk_list_create("Views", 5, {}, 33, kDefaultButtonWidth, 32);
  toolkit->tk_box_open(*probe, kCentred, kCentred);
  // Row 2 of the list: a first click highlights, a second click chooses.
  const gfx::Point row{probe->row_rect(2).left + 40, probe->row_rect(2).top + 8};
  toolkit->tk_free(probe);
  const std::string click = "click " + std::to_string(row.x) + " " + std::to_string(row.y) + "\n";
  toolkit = headless(click + click);
  auto list = toolkit->tk_list_create("Views", 5, {}, 33, kDefaultButtonWidth, 32);
  const std::vector<std::string> items = numbered_items(8);
  int first = 3;
  int selected = 4;
  EXPECT_EQ(toolkit->tk_list_run(*list, items, 8, first, selected).code, 7);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(selected, 5);
  EXPECT_EQ(list->entry_text(), "Entry #5");
  EXPECT_EQ(last_line(*toolkit, "list"),
            "list\tViews\t5\t7\tEntry #0\tEntry #1\tEntry #2\tEntry #3\tEntry #4\tEntry #5\tEntry #6\tEntry #7");
}

// The end of a run as the button that gave it: Enter and a double click
// the first, Escape the second, and the toolkit's number beside it.
TEST(ListBoxTest, TheEndOfARunNamesItsButton) {
  struct Case {
    const char* script;
    int button;
    int code;
  };
  for (const Case& c : {Case{"key Enter\n", 0, 7}, Case{"key Escape\n", 1, 8}}) {
    auto toolkit = headless(c.script);
    auto list = toolkit->tk_list_create("Views", 5, {}, 33, kDefaultButtonWidth, 0);
    const std::vector<std::string> items = numbered_items(8);
    int first = 0;
    int selected = 0;
    const ListEnd end = toolkit->tk_list_run(*list, items, 8, first, selected);
    EXPECT_EQ(end.button, c.button) << c.script;
    EXPECT_EQ(end.code, c.code) << c.script;
  }
}

TEST(ListBoxTest, EditableEntryLineFollowsTheTypedText) {
  auto toolkit = headless("type ent\ntype ry #1\nkey Enter\n");
  auto list = toolkit->tk_list_create("Plot Setup Files", 7, {}, 14, kDefaultButtonWidth, 14,
                                      Editing::editable);
  std::vector<std::string> items{"A.PSC", "B.PSC", "ENTRY #1.PSC", "Z.PSC"};
  int first = 0;
  int selected = 0;
  EXPECT_EQ(toolkit->tk_list_run(*list, items, 4, first, selected).code, 9);
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(list->entry_text(), "entry #1");
}

TEST(ListBoxTest, MarksToggleBySpaceAndByClickInTheMarkColumn) {
  auto toolkit = headless("");
  auto probe = toolkit->tk_list_create("Layers", 5, {}, 33, kDefaultButtonWidth, 0);
  probe->set_mark_column(true);
  toolkit->tk_box_open(*probe, kCentred, kCentred);
  const int row_one_y = probe->row_rect(1).top + 8;
  const int mark_x = probe->row_rect(1).left + 4;
  toolkit->tk_free(probe);
  const std::string script = "key Space\nkey Down\nkey Down\nkey Space\nclick " + std::to_string(mark_x) + " " +
                             std::to_string(row_one_y) + "\nkey Escape\n";
  toolkit = headless(script);
  auto list = toolkit->tk_list_create("Layers", 5, {}, 33, kDefaultButtonWidth, 0);
  std::vector<MarkedItem> items{{"0", '+'}, {"WALLS", ' '}, {"DOORS", ' '}};
  int first = 0;
  int selected = 0;
  EXPECT_EQ(toolkit->tk_list_run_marked(*list, items, 3, first, selected).code, 8);
  EXPECT_EQ(items[0].mark, ' ');
  EXPECT_EQ(items[1].mark, '+');
  EXPECT_EQ(items[2].mark, '+');
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(last_line(*toolkit, "list"), "list\tLayers\t1\t8\t 0\t+WALLS\t+DOORS");
}

TEST(ListBoxTest, EmptyListAndOversizedList) {
  auto toolkit = headless("key Down\nkey Enter\n");
  auto list = toolkit->tk_list_create("Select project...", 10, {}, 42, kDefaultButtonWidth, 0);
  const std::vector<std::string> none;
  int first = 5;
  int selected = 7;
  EXPECT_EQ(toolkit->tk_list_run(*list, none, 0, first, selected).code, 12);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(first, 0);
  // A list wider than the screen cannot be built.
  EXPECT_EQ(toolkit->tk_list_create("Too wide", 10, {}, 200, kDefaultButtonWidth, 0), nullptr);
  EXPECT_EQ(toolkit->tk_list_create("No rows", 0, {}, 20, kDefaultButtonWidth, 0), nullptr);
}

}  // namespace
}  // namespace tessary::tk
