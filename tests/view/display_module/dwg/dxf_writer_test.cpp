// The DXF writer's own rules: how numbers and texts are written, which
// names blocks get, what is left out and why.
#include <gtest/gtest.h>

#include <limits>

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dxf_groups.h"
#include "view/display_module/dwg/dxf_writer.h"
#include "view/display_module/dwg/dwg_dxf_oracle.h"
#include "view/display_module/dwg/dxf_model_reader.h"

namespace tessary::dwg {
namespace {

std::string groups(void (*write)(DxfGroups&)) {
  std::string text;
  DxfGroups out(text);
  write(out);
  return text;
}

TEST(DxfGroups, NumbersReadBackExactlyInTheCadProgramsLayout) {
  EXPECT_EQ(groups([](DxfGroups& out) { out.real(10, 0.0); }), " 10\n0.0\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.real(40, 0.1); }), " 40\n0.1\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.real(20, -12.0); }), " 20\n-12.0\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.real(10, 1e20); }), " 10\n1e+20\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.real(10, 1.0 / 3.0); }), " 10\n0.3333333333333333\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.real(10, std::numeric_limits<double>::quiet_NaN()); }), " 10\n0.0\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.integer(70, 64); }), " 70\n    64\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.integer(62, -7); }), " 62\n    -7\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.integer(1070, 16); }), "1070\n    16\n");
}

TEST(DxfGroups, ControlCharactersTakeTheCaretFormAndOtherBytesStay) {
  EXPECT_EQ(groups([](DxfGroups& out) { out.text(1, "A\nB\tC"); }), "  1\nA^JB^IC\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.text(1, "Caf\xE9 \x84"); }), "  1\nCaf\xE9 \x84\n");
  EXPECT_EQ(groups([](DxfGroups& out) { out.text(1, " padded "); }), "  1\n padded \n");
}

TEST(DxfWriter, NamesTheDrawingsCodePage) {
  Drawing drawing = new_drawing();
  drawing.header.code_page = 30;
  auto dxf = testing::parse_dxf(write_dxf(drawing));
  ASSERT_TRUE(dxf);
  EXPECT_EQ(dxf->header_value("$DWGCODEPAGE", 3), "ANSI_1252");
  EXPECT_EQ(dxf->header_value("$ACADVER", 1), "AC1009");
  EXPECT_EQ(dxf_code_page_name(0), "DOS437");
  EXPECT_EQ(dxf_code_page_name(12), "DOS850");
  EXPECT_EQ(dxf_code_page_name(999), "DOS437");
}

// Names and texts in the drawing's code page come back byte for byte, as
// do control characters in their caret form.
TEST(DxfWriter, TextBytesSurviveTheTrip) {
  Drawing drawing = new_drawing();
  EntityListBuilder b(drawing.entities);
  b.style.layer = add_layer(drawing, "M\x9AR \x84", 2);  // code page 437: U umlaut, a umlaut
  b.text({0, 0}, 1, "\x82t\x82 ^ 1\t2");
  auto dxf = testing::parse_dxf(write_dxf(drawing));
  ASSERT_TRUE(dxf);
  ASSERT_EQ(dxf->entities.size(), 1u);
  EXPECT_EQ(dxf->entities[0].text(8), "M\x9AR \x84");
  EXPECT_EQ(testing::caret_decoded(*dxf->entities[0].text(1)), "\x82t\x82 ^ 1\t2");
  EXPECT_EQ(dxf->layers[1], "M\x9AR \x84");
  EXPECT_EQ(dxf->header_value("$DWGCODEPAGE", 3), "DOS437");
}

TEST(DxfWriter, AnonymousBlocksGetTheirIndexAndEveryNameIsUnique) {
  Drawing drawing = new_drawing();
  add_block(drawing, "DOOR");                                    // 0
  add_block(drawing, "*D", {}, block_flag_anonymous);            // 1 -> *D1
  add_block(drawing, "*D1", {}, block_flag_anonymous);           // 2: a stored numbered name keeps it
  add_block(drawing, "GONE", {}, table_flag_deleted);            // 3
  add_block(drawing, "DOOR");                                    // 4: a second DOOR
  add_block(drawing, "*U", {}, block_flag_anonymous);            // 5 -> *U5
  add_block(drawing, "", {});                                    // 6 -> *U6
  EXPECT_EQ(dxf_block_names(drawing), (std::vector<std::string>{"DOOR", "*D1_1", "*D1", "", "DOOR_1", "*U5", "*U6"}));
}

TEST(DxfWriter, DimensionsPointAtTheirBlocksUnderTheDxfName) {
  Drawing drawing = new_drawing();
  const std::int16_t picture = add_block(drawing, "*D", {}, block_flag_anonymous);
  EntityListBuilder(drawing.blocks[static_cast<std::size_t>(picture)].entities).line({0, 0, 0}, {1, 0, 0});
  Dimension dimension;
  dimension.block = picture;
  EntityListBuilder(drawing.entities).dimension(dimension);
  auto dxf = testing::parse_dxf(write_dxf(drawing));
  ASSERT_TRUE(dxf);
  ASSERT_EQ(dxf->entities.size(), 1u);
  EXPECT_EQ(dxf->entities[0].text(2), "*D0");
  ASSERT_TRUE(dxf->blocks.contains("*D0"));
  EXPECT_EQ(dxf->blocks.at("*D0").size(), 1u);
}

// What no DXF reader could resolve is left out, with what belongs to it:
// an INSERT of a deleted block takes its ATTRIBs along. Deleted records
// and entities are left out as the CAD program leaves them out.
TEST(DxfWriter, LeavesOutDeletedRecordsAndWhatNamesNoBlock) {
  Drawing drawing = new_drawing();
  add_layer(drawing, "OLD", 3, 0, table_flag_deleted);
  const std::int16_t walls = add_layer(drawing, "WALLS", 1);
  const std::int16_t gone = add_block(drawing, "GONE", {}, table_flag_deleted);
  EntityListBuilder b(drawing.entities);
  b.style.layer = walls;
  Insert insert;
  insert.block = gone;
  Attribute attribute;
  attribute.tag = "T";
  b.insert(insert, {attribute});
  insert.block = 99;
  b.insert(insert);
  b.circle({1, 1}, 1);
  b.circle({2, 2}, 1);
  drawing.entities.entities.back().marks |= entity_mark_deleted;
  b.style.layer = 42;  // past the table: written on layer 0
  b.line({0, 0, 0}, {1, 1, 0});

  auto dxf = testing::parse_dxf(write_dxf(drawing));
  ASSERT_TRUE(dxf);
  ASSERT_EQ(dxf->entities.size(), 2u);
  EXPECT_EQ(dxf->entities[0].type, "CIRCLE");
  EXPECT_EQ(dxf->entities[0].text(8), "WALLS");
  EXPECT_EQ(dxf->entities[1].text(8), "0");
  EXPECT_EQ(dxf->layers, (std::vector<std::string>{"0", "WALLS"}));
  EXPECT_TRUE(dxf->block_names.empty());
}

TEST(DxfWriter, ExternalReferencesKeepTheirPaths) {
  Drawing drawing = new_drawing();
  const std::int16_t site = add_block(drawing, "SITE", {}, block_flag_external_reference);
  drawing.blocks[static_cast<std::size_t>(site)].xref_path = "C:\\DWG\\SITE.DWG";
  auto dxf = testing::parse_dxf(write_dxf(drawing));
  ASSERT_TRUE(dxf);
  ASSERT_EQ(dxf->block_list.size(), 1u);
  EXPECT_EQ(dxf->block_list[0].start.text(1), "C:\\DWG\\SITE.DWG");
  EXPECT_EQ(dxf->block_list[0].start.number(70), 4);
}

}  // namespace
}  // namespace tessary::dwg
