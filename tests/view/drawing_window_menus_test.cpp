// The drawing windows' menus and dispatch table, and the view point
// dialog's number rules.
#include <gtest/gtest.h>

#include <set>

#include "view/drawing_menus.h"
#include "view/view_point_dialog.h"

namespace tessary::view {
namespace {

TEST(DrawingMenus, TitlesFollowTheWindowWidth) {
  DrawingMenus menus;
  struct Case {
    int width_px;
    bool short_titles;
  };
  // 35 character widths of 8 pixels: 280.
  for (const Case& c : {Case{80, true}, Case{279, true}, Case{280, false}, Case{640, false}}) {
    menus.set_titles_for_width(c.width_px, 8);
    EXPECT_EQ(menus.short_titles(), c.short_titles) << c.width_px;
    if (c.short_titles) {
      EXPECT_EQ(menus.bar.item(0).text, "Ct");
      EXPECT_EQ(menus.bar.item(1).text, "Fn");
      EXPECT_EQ(menus.bar.item(2).text, "Tb");
      for (int entry = 0; entry < 3; ++entry) EXPECT_EQ(menus.bar.item(entry).width_chars, 3);
    } else {
      EXPECT_EQ(menus.bar.item(0).text, "Control");
      EXPECT_EQ(menus.bar.item(1).width_chars, 10);
      EXPECT_EQ(menus.bar.item(2).width_chars, 7);
    }
    // The hot keys stay C, F, T whatever the titles.
    EXPECT_EQ(menus.bar.hot_key(0), 'C');
    EXPECT_EQ(menus.bar.hot_key(1), 'F');
    EXPECT_EQ(menus.bar.hot_key(2), 'T');
  }
}

TEST(DrawingMenus, ItemsAndKeysAsTheWindowShowsThem) {
  DrawingMenus menus;
  EXPECT_EQ(menus.control.count(), 6);
  EXPECT_EQ(menus.functions.count(), 7);
  EXPECT_EQ(menus.tables.count(), 4);
  EXPECT_EQ(menus.control.item(3).text, " MinMax ");
  EXPECT_EQ(menus.control.hot_key(3), 'X');
  EXPECT_EQ(menus.functions.find_hot_key('+'), 2);
  EXPECT_EQ(menus.functions.find_hot_key('-'), 3);
  EXPECT_EQ(menus.functions.item(4).text, " Zoom  Last");
  EXPECT_EQ(menus.tables.item(3).text, " References");
}

TEST(MenuDescriptor, FindsOnlyEnabledEntriesWithHandlers) {
  MenuDescriptor descriptor;
  descriptor.entries = {{0x11, true, [](tk::WindowHandle) { return 258; }}, {0x21, false, [](tk::WindowHandle) { return 259; }},
                        {0x31, true, {}}};
  ASSERT_NE(descriptor.find(0x11), nullptr);
  EXPECT_EQ(descriptor.find(0x11)->handler(tk::WindowHandle{2}), 258);
  EXPECT_EQ(descriptor.find(0x21), nullptr);
  EXPECT_EQ(descriptor.find(0x31), nullptr);
  EXPECT_EQ(descriptor.find(0x41), nullptr);
}

TEST(ViewPointDialog, TextsAndNumbers) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : {Case{"   1.000", 1.0}, Case{"-2.5", -2.5}, Case{"one", 0.0}, Case{"", 0.0},
                        Case{"3x", 3.0}, Case{"1e400", 0.0}, Case{"nan", 0.0}}) {
    EXPECT_EQ(view_point_value(c.text), c.value) << c.text;
  }
  EXPECT_EQ(view_point_text(0.0), "   0.000");
  EXPECT_EQ(view_point_text(-1.0), "  -1.000");
  EXPECT_EQ(view_point_text(123456.789), "123456.789");
  EXPECT_EQ(view_point_text(1e20).size(), 12u) << "cut to the field";
}

}  // namespace
}  // namespace tessary::view
