#include "view/display_module/dxf_model_compare.h"

#include <gtest/gtest.h>

#include "view/display_module/dwg/dxf_writer.h"
#include "view/display_module/dwg/entity_names.h"
#include "view/display_module/dxf_model_reader.h"

namespace tessary::dwg::testing {
namespace {

void expect_same_list(const EntityList& expected, const EntityList& actual, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(count_entities_by_type(expected), count_entities_by_type(actual));
  for (std::size_t i = 0; i < expected.entities.size(); ++i)
    EXPECT_EQ(expected.entities[i], actual.entities[i])
        << "entity " << i << " " << entity_type_name(expected.entities[i].type);
  EXPECT_EQ(expected.lines, actual.lines);
  EXPECT_EQ(expected.points, actual.points);
  EXPECT_EQ(expected.circles, actual.circles);
  EXPECT_EQ(expected.arcs, actual.arcs);
  EXPECT_EQ(expected.quads, actual.quads);
  EXPECT_EQ(expected.shapes, actual.shapes);
  EXPECT_EQ(expected.texts, actual.texts);
  EXPECT_EQ(expected.attribute_definitions, actual.attribute_definitions);
  EXPECT_EQ(expected.attributes, actual.attributes);
  EXPECT_EQ(expected.inserts, actual.inserts);
  EXPECT_EQ(expected.polylines, actual.polylines);
  EXPECT_EQ(expected.vertices, actual.vertices);
  EXPECT_EQ(expected.faces, actual.faces);
  EXPECT_EQ(expected.dimensions, actual.dimensions);
  EXPECT_EQ(expected.viewports, actual.viewports);
  EXPECT_EQ(expected.extrusions, actual.extrusions);
}

}  // namespace

void expect_dxf_holds(const Drawing& drawing, const std::string& dxf_text, const std::string& where) {
  SCOPED_TRACE(where);
  const auto dxf = parse_dxf(dxf_text);
  ASSERT_TRUE(dxf.has_value()) << "not a DXF file";
  const Drawing expected = as_dxf_holds_it(drawing);
  const Drawing actual = model_from_dxf(*dxf);
  EXPECT_EQ(expected.header, actual.header);
  EXPECT_EQ(expected.layers, actual.layers);
  EXPECT_EQ(expected.linetypes, actual.linetypes);
  EXPECT_EQ(expected.styles, actual.styles);
  EXPECT_EQ(expected.views, actual.views);
  EXPECT_EQ(expected.ucs, actual.ucs);
  EXPECT_EQ(expected.vports, actual.vports);
  EXPECT_EQ(expected.appids, actual.appids);
  EXPECT_EQ(expected.dimstyles, actual.dimstyles);
  ASSERT_EQ(expected.blocks.size(), actual.blocks.size());
  for (std::size_t b = 0; b < expected.blocks.size(); ++b) {
    const Block& e = expected.blocks[b];
    const Block& a = actual.blocks[b];
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.flags, a.flags) << e.name;
    EXPECT_EQ(e.base, a.base) << e.name;
    EXPECT_EQ(e.block_layer, a.block_layer) << e.name;
    EXPECT_EQ(e.xref_path, a.xref_path) << e.name;
    expect_same_list(e.entities, a.entities, "block " + e.name);
  }
  expect_same_list(expected.entities, actual.entities, "entities");
}

void expect_dxf_round_trip(const Drawing& drawing, const std::string& where) {
  expect_dxf_holds(drawing, write_dxf(drawing), where);
}

}  // namespace tessary::dwg::testing
