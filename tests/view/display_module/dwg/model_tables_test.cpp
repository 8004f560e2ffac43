// Layer switching, listable entries and named views.
#include <gtest/gtest.h>

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/drawing_tables.h"

namespace tessary::dwg {
namespace {

struct SwitchCase {
  const char* name;
  std::uint8_t flags;
  std::int16_t colour;
  bool thaw;
  LayerSwitch state;
  std::int16_t expected_colour;
  bool expected_thaw;
  bool expected_shown;
};

class LayerSwitching : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(LayerSwitching, FollowsTheColourSignAndTheThawMark) {
  const SwitchCase& c = GetParam();
  Layer layer{c.flags, "L", c.colour, 0, c.thaw};
  switch_layer(layer, c.state);
  EXPECT_EQ(layer.colour, c.expected_colour);
  EXPECT_EQ(layer.display_thaw, c.expected_thaw);
  EXPECT_EQ(layer_shown(layer), c.expected_shown);
  EXPECT_EQ(layer.flags, c.flags) << "the file's flags are never changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerSwitching,
    ::testing::Values(
        SwitchCase{"ShownOffNegates", 0x00, 3, false, LayerSwitch::off, -3, false, false},
        SwitchCase{"HiddenOnMakesPositive", 0x00, -3, false, LayerSwitch::on, 3, false, true},
        SwitchCase{"ShownOnUnchanged", 0x00, 3, false, LayerSwitch::on, 3, false, true},
        SwitchCase{"HiddenOffUnchanged", 0x00, -3, false, LayerSwitch::off, -3, false, false},
        SwitchCase{"FrozenThawedOffDropsMark", 0x01, 5, true, LayerSwitch::off, 5, false, false},
        SwitchCase{"FrozenOnSetsMark", 0x01, 5, false, LayerSwitch::on, 5, true, true},
        SwitchCase{"FrozenAndOffOnSetsBoth", 0x01, -5, false, LayerSwitch::on, 5, true, true},
        SwitchCase{"FrozenAndOffOffUnchanged", 0x01, -5, false, LayerSwitch::off, -5, false, false},
        SwitchCase{"ColourZeroOffStaysOff", 0x00, 0, false, LayerSwitch::off, -7, false, false},
        SwitchCase{"MostNegativeOnStaysInRange", 0x00, -32768, false, LayerSwitch::on, 32767, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerShown, NegativeColourOrFrozenWithoutMarkIsHidden) {
  EXPECT_TRUE(layer_shown({0x00, "A", 7, 0, false}));
  EXPECT_FALSE(layer_shown({0x00, "A", -7, 0, false}));
  EXPECT_FALSE(layer_shown({0x01, "A", 7, 0, false}));
  EXPECT_TRUE(layer_shown({0x01, "A", 7, 0, true}));
  EXPECT_FALSE(layer_shown({0x01, "A", -7, 0, true}));
  EXPECT_TRUE(layer_shown({0x04, "A", 7, 0, false})) << "locked is not frozen";
}

TEST(ListableEntries, LeaveOutDeletedAndReferencedEntries) {
  EXPECT_TRUE(layer_listable({0x00, "A", 7, 0, false}));
  EXPECT_TRUE(layer_listable({0x41, "A", 7, 0, false}));
  EXPECT_FALSE(layer_listable({0x10, "X|A", 7, 0, false}));
  EXPECT_FALSE(layer_listable({0x30, "X|A", 7, 0, false}));
  EXPECT_FALSE(layer_listable({0x80, "A", 7, 0, false}));

  Block plain;
  Block xref;
  xref.flags = block_flag_external_reference;
  Block deleted_xref;
  deleted_xref.flags = block_flag_external_reference | table_flag_deleted;
  EXPECT_TRUE(block_listable(plain));
  EXPECT_FALSE(is_external_reference(plain));
  EXPECT_TRUE(block_listable(xref));
  EXPECT_TRUE(is_external_reference(xref));
  EXPECT_FALSE(block_listable(deleted_xref));
  EXPECT_FALSE(is_external_reference(deleted_xref));
}

TEST(NamedViews, SkipDeletedRecordsAndMatchNamesWithoutCase) {
  Drawing drawing = new_drawing();
  add_view(drawing, "PLAN", {1, 2}, 3, 4);
  add_view(drawing, "OLD", {0, 0}, 1, 1);
  drawing.views.back().flags = table_flag_deleted;
  add_view(drawing, "Detail", {5, 6}, 7, 8);
  const auto views = named_views(drawing);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0]->name, "PLAN");
  EXPECT_EQ(views[1]->name, "Detail");
  const auto detail = find_named_view(drawing, "DETAIL");
  ASSERT_TRUE(detail.has_value());
  EXPECT_EQ(detail->center, (Point2{5, 6}));
  EXPECT_FALSE(find_named_view(drawing, "OLD").has_value());
  EXPECT_FALSE(find_named_view(drawing, "NONE").has_value());
}

}  // namespace
}  // namespace tessary::dwg
