// The demo office's drawings are valid files with what a user looks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/temp_directory.h"
#include "tools/da_ruve/demo_drawing_plans.h"
#include "view/display_module/dwg/drawing_tables.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/display_module/dwg/dwg_writer.h"
#include "view/display_module/dwg/entity_names.h"

namespace tessary::dwg {
namespace {

namespace fs = std::filesystem;

// Every block an INSERT or DIMENSION names exists and has a definition.
void expect_block_references_resolve(const Drawing& drawing, const EntityList& list, const std::string& where) {
  for (const Entity& entity : list.entities) {
    std::int16_t block = -1;
    if (entity.type == EntityType::insert) block = list.inserts[entity.index].block;
    if (entity.type == EntityType::dimension) block = list.dimensions[entity.index].block;
    if (block < 0 && entity.type != EntityType::insert && entity.type != EntityType::dimension) continue;
    ASSERT_GE(block, 0) << where;
    ASSERT_LT(static_cast<std::size_t>(block), drawing.blocks.size()) << where;
    EXPECT_TRUE(drawing.blocks[static_cast<std::size_t>(block)].defined) << where;
  }
}

TEST(DemoDrawings, EachIsWrittenAndReadBackUnchanged) {
  const ::tessary::test_support::TempDirectory scratch("tessary-demo-drawings");
  const fs::path& directory = scratch.path();
  std::set<std::string_view> names;
  for (const DemoDrawingInfo& info : demo_drawings()) {
    SCOPED_TRACE(std::string(info.file_name));
    EXPECT_TRUE(names.insert(info.file_name).second);
    EXPECT_LE(info.file_name.size(), 12u) << "an 8.3 name";
    const fs::path path = directory / info.file_name;
    std::string error;
    ASSERT_TRUE(write_demo_drawing(info.drawing, path, error, "C-204")) << error;
    const ReadResult result = read_drawing_file(path);
    ASSERT_TRUE(result.ok()) << result.error_text;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    const Drawing& drawing = *result.drawing;
    EXPECT_EQ(write_drawing(drawing), write_drawing(make_demo_drawing(info.drawing, "C-204")));

    EXPECT_GE(drawing.layers.size(), 8u);
    EXPECT_GE(named_views(drawing).size(), 1u);
    expect_block_references_resolve(drawing, drawing.entities, "entities");
    for (const Block& block : drawing.blocks) expect_block_references_resolve(drawing, block.entities, block.name);

    // The title block is inserted with its attributes, the number among them.
    bool numbered = false;
    for (std::size_t i = 0; i < drawing.entities.attributes.size(); ++i) {
      const Attribute& attribute = drawing.entities.attributes[i];
      if (attribute.tag == "DWGNO") numbered = attribute.text.value == "C-204";
      if (attribute.tag == "TITLE") EXPECT_EQ(attribute.text.value, info.title);
    }
    EXPECT_TRUE(numbered);
    EXPECT_GE(drawing.header.extents_max.x, drawing.header.extents_min.x);
  }
  fs::remove_all(directory);
}

TEST(DemoDrawings, TheSiteSheetIsSavedInPaperSpace) {
  const Drawing drawing = make_demo_drawing(DemoDrawing::site_sheet);
  EXPECT_EQ(drawing.header.tile_mode, 0);
  const auto model = count_entities_by_type(drawing.entities, false, true);
  const auto paper = count_entities_by_type(drawing.entities, true, false);
  EXPECT_GT(model.size(), 0u);
  EXPECT_EQ(paper.at("VIEWPORT"), 3u);
  ASSERT_EQ(drawing.entities.viewports.size(), 3u);
  EXPECT_EQ(drawing.entities.viewports[0].id, 1);
  EXPECT_TRUE(drawing.entities.viewports[2].has_view);
}

TEST(DemoDrawings, FloorPlanHasLayersInEveryState) {
  const Drawing drawing = make_demo_drawing(DemoDrawing::floor_plan);
  int off = 0, frozen = 0, shown = 0;
  for (const Layer& layer : drawing.layers) {
    if (layer.colour < 0) ++off;
    if (layer.flags & layer_flag_frozen) ++frozen;
    if (layer_shown(layer)) ++shown;
  }
  EXPECT_GE(off, 1);
  EXPECT_GE(frozen, 1);
  EXPECT_GE(shown, 6);
}

}  // namespace
}  // namespace tessary::dwg
