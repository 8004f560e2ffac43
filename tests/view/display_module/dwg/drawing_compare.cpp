#include "view/display_module/dwg/drawing_compare.h"

#include <gtest/gtest.h>

namespace tessary::dwg::testing {

void expect_same_lists(const EntityList& expected, const EntityList& actual, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(expected.entities.size(), actual.entities.size());
  for (std::size_t i = 0; i < expected.entities.size(); ++i) {
    EXPECT_EQ(expected.entities[i].type, actual.entities[i].type) << "entity " << i;
    EXPECT_EQ(expected.entities[i].layer, actual.entities[i].layer) << "entity " << i;
    EXPECT_EQ(expected.entities[i].colour, actual.entities[i].colour) << "entity " << i;
    EXPECT_EQ(expected.entities[i].linetype, actual.entities[i].linetype) << "entity " << i;
    EXPECT_EQ(expected.entities[i].elevation, actual.entities[i].elevation) << "entity " << i;
    EXPECT_EQ(expected.entities[i].thickness, actual.entities[i].thickness) << "entity " << i;
    EXPECT_EQ(expected.entities[i].marks, actual.entities[i].marks) << "entity " << i;
    EXPECT_EQ(expected.extrusion_of(expected.entities[i]), actual.extrusion_of(actual.entities[i])) << "entity " << i;
  }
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
  EXPECT_EQ(expected, actual);
}

void expect_same_drawing(const Drawing& expected, const Drawing& actual) {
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
  for (std::size_t i = 0; i < expected.blocks.size(); ++i) {
    const Block& e = expected.blocks[i];
    const Block& a = actual.blocks[i];
    EXPECT_EQ(e.flags, a.flags) << e.name;
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.xref_path, a.xref_path) << e.name;
    EXPECT_EQ(e.base, a.base) << e.name;
    EXPECT_EQ(e.block_layer, a.block_layer) << e.name;
    EXPECT_EQ(e.defined, a.defined) << e.name;
    expect_same_lists(e.entities, a.entities, "block " + e.name);
  }
  expect_same_lists(expected.entities, actual.entities, "entity section");
}

}  // namespace tessary::dwg::testing
