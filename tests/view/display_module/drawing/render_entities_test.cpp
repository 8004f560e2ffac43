// What the renderer gives its device for each kind of entity, over small
// drawings built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render_test_support.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/drawing/view_direction.h"

namespace tessary::drawing {
namespace {

using testing::test_block;
using testing::add_circle;
using testing::add_entity;
using testing::add_face;
using testing::add_insert;
using testing::test_layer;
using testing::add_line;
using testing::empty_drawing;
using testing::Properties;
using testing::RecordingDevice;

struct Fixture {
  FontLibrary fonts;
  DisplaySettings settings;

  RecordingDevice draw(const dwg::Drawing& drawing, Vector3 direction = {0, 0, 1}, bool curves = false) {
    RecordingDevice device(0.01, curves);
    Renderer renderer(drawing, fonts, settings);
    renderer.draw(device, ViewProjection(direction), ViewExtent{-100, -100, 200, 200});
    return device;
  }
};

void expect_bounds(const Bounds2& b, double xmin, double ymin, double xmax, double ymax, double tolerance = 1e-9) {
  EXPECT_NEAR(b.xmin, xmin, tolerance);
  EXPECT_NEAR(b.ymin, ymin, tolerance);
  EXPECT_NEAR(b.xmax, xmax, tolerance);
  EXPECT_NEAR(b.ymax, ymax, tolerance);
}

TEST(RenderLayers, OffAndFrozenLayersAreNotDrawn) {
  struct Case {
    std::string name;
    std::int16_t colour;
    std::uint8_t flags;
    bool thawed;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"on", 3, 0, false, true},
      {"off (negative colour)", -3, 0, false, false},
      {"frozen", 3, dwg::layer_flag_frozen, false, false},
      {"frozen with the thaw mark", 3, dwg::layer_flag_frozen, true, true},
      {"frozen in new viewports only", 3, 0x02, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dwg::Drawing drawing = empty_drawing();
    const std::int16_t layer = test_layer(drawing, "L", c.colour, c.flags);
    drawing.layers[static_cast<std::size_t>(layer)].display_thaw = c.thawed;
    add_line(drawing.entities, {0, 0, 0}, {1, 1, 0}, Properties{.layer = layer});
    Fixture f;
    EXPECT_EQ(f.draw(drawing).lines.size(), c.drawn ? 1u : 0u);
  }
}

TEST(RenderColours, ByLayerAndByBlockResolveAsTheCadProgramDoes) {
  struct Case {
    std::string name;
    std::int16_t entity_colour;
    bool entity_on_layer_zero;
    std::int16_t insert_colour;  // -1: the line is not in a block
    int expected;
  };
  // Layer "0" is white, layer "WALLS" (where the inserts stand) magenta,
  // layer "GREEN" green.
  const std::vector<Case> cases = {
      {"by layer at top level", dwg::colour_by_layer, false, -1, 3},
      {"explicit", 5, false, -1, 5},
      {"by block at top level is white", dwg::colour_by_block, false, -1, 7},
      {"by block takes the insert's colour", dwg::colour_by_block, false, 2, 2},
      {"by block takes the insert's layer colour", dwg::colour_by_block, false, dwg::colour_by_layer, 6},
      {"layer 0 in a block takes the insert's layer", dwg::colour_by_layer, true, 2, 6},
      {"another layer in a block keeps its own", dwg::colour_by_layer, false, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dwg::Drawing drawing = empty_drawing();
    const std::int16_t walls = test_layer(drawing, "WALLS", 6);
    const std::int16_t green = test_layer(drawing, "GREEN", 3);
    const Properties line_properties{.layer = c.entity_on_layer_zero ? std::int16_t{0} : green,
                                     .colour = c.entity_colour};
    if (c.insert_colour < 0) {
      add_line(drawing.entities, {0, 0, 0}, {1, 0, 0}, line_properties);
    } else {
      const std::int16_t block = test_block(drawing, "B");
      add_line(drawing.blocks[static_cast<std::size_t>(block)].entities, {0, 0, 0}, {1, 0, 0}, line_properties);
      dwg::Insert insert;
      insert.block = block;
      add_insert(drawing.entities, insert, Properties{.layer = walls, .colour = c.insert_colour});
    }
    Fixture f;
    const RecordingDevice device = f.draw(drawing);
    ASSERT_EQ(device.lines.size(), 1u);
    EXPECT_EQ(device.lines[0].colour, c.expected);
  }
}

TEST(RenderInserts, ScaleRotationBasePointAndArrays) {
  dwg::Drawing drawing = empty_drawing();
  const std::int16_t block = test_block(drawing, "B", {1, 0, 0});
  add_line(drawing.blocks[static_cast<std::size_t>(block)].entities, {1, 0, 0}, {2, 0, 0});
  dwg::Insert insert;
  insert.block = block;
  insert.insertion = {10, 5};
  insert.scale = {2, 2, 2};
  insert.rotation = kPi / 2;
  add_insert(drawing.entities, insert);
  Fixture f;
  RecordingDevice device = f.draw(drawing);
  ASSERT_EQ(device.lines.size(), 1u);
  expect_bounds(device.bounds(), 10, 5, 10, 7, 1e-9);

  // Three columns and two rows, 5 and 4 apart, turned with the insert.
  insert.rotation = 0;
  insert.scale = {1, 1, 1};
  insert.columns = 3;
  insert.rows = 2;
  insert.column_spacing = 5;
  insert.row_spacing = 4;
  drawing.entities = {};
  add_insert(drawing.entities, insert);
  device = f.draw(drawing);
  EXPECT_EQ(device.lines.size(), 6u);
  expect_bounds(device.bounds(), 10, 5, 21, 9);
}

TEST(RenderInserts, NestedBlocksCompose) {
  dwg::Drawing drawing = empty_drawing();
  const std::int16_t inner = test_block(drawing, "INNER");
  add_line(drawing.blocks[static_cast<std::size_t>(inner)].entities, {0, 0, 0}, {1, 0, 0});
  const std::int16_t outer = test_block(drawing, "OUTER");
  dwg::Insert nested;
  nested.block = inner;
  nested.insertion = {1, 1};
  nested.scale = {3, 3, 3};
  add_insert(drawing.blocks[static_cast<std::size_t>(outer)].entities, nested);
  dwg::Insert top;
  top.block = outer;
  top.insertion = {100 - 100, 0};
  top.scale = {2, 2, 2};
  add_insert(drawing.entities, top);
  Fixture f;
  expect_bounds(f.draw(drawing).bounds(), 2, 2, 8, 2);
}

TEST(RenderGeometry, ExtrusionMapsObjectCoordinatesToTheWorld) {
  // Seen from below, x runs the other way: a circle at object (2, 0) lies at
  // world (-2, 0).
  dwg::Drawing drawing = empty_drawing();
  add_circle(drawing.entities, {2, 0}, 1);
  drawing.entities.extrusions.push_back({0, 0, -1});
  drawing.entities.entities.back().extrusion = 0;
  Fixture f;
  expect_bounds(f.draw(drawing).bounds(), -3, -1, -1, 1, 1e-3);
}

TEST(RenderCurves, PlainArcsAndCirclesReachACurveDeviceWhole) {
  struct Case {
    std::string name;
    bool circle;
    double insert_x_scale;     // 0: not in an insert
    bool from_below;           // extrusion (0, 0, -1)
    double thickness;
    bool dashed;
    Vector3 direction;
    bool curve;                // reaches the device as one arc
    ViewArc expected;
  };
  const double q = kPi / 2;
  const std::vector<Case> cases = {
      {"circle", true, 0, false, 0, false, {0, 0, 1}, true, {{2, 3}, 4, 0, 2 * kPi}},
      {"arc", false, 0, false, 0, false, {0, 0, 1}, true, {{2, 3}, 4, 0, q}},
      {"arc in an insert scaled by 2", false, 2, false, 0, false, {0, 0, 1}, true, {{4, 6}, 8, 0, q}},
      // A mirror runs the arc clockwise: from -90 to 0 degrees the other way round.
      {"arc mirrored by its insert", false, -1, false, 0, false, {0, 0, 1}, true, {{-2, 3}, 4, q, q}},
      {"arc seen from below", false, 0, true, 0, false, {0, 0, 1}, true, {{-2, 3}, 4, q, q}},
      {"arc with thickness", false, 0, false, 1, false, {0, 0, 1}, false, {}},
      {"arc with a linetype", false, 0, false, 0, true, {0, 0, 1}, false, {}},
      {"arc seen at a slant", false, 0, false, 0, false, {1, 1, 1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dwg::Drawing drawing = empty_drawing();
    const std::int16_t dashed = testing::add_dashed_linetype(drawing);
    if (c.dashed) drawing.layers[0].linetype = dashed;
    dwg::EntityList* list = &drawing.entities;
    if (c.insert_x_scale != 0) {
      const std::int16_t block = test_block(drawing, "B");
      list = &drawing.blocks[static_cast<std::size_t>(block)].entities;
      dwg::Insert insert;
      insert.block = block;
      insert.scale = {c.insert_x_scale, std::abs(c.insert_x_scale), 1};
      add_insert(drawing.entities, insert);
    }
    Properties p;
    p.thickness = c.thickness;
    if (c.circle) {
      add_circle(*list, {2, 3}, 4, p);
    } else {
      list->arcs.push_back({{2, 3}, 4, 0, q});
      add_entity(*list, dwg::EntityType::arc, list->arcs.size() - 1, p);
    }
    if (c.from_below) {
      list->extrusions.push_back({0, 0, -1});
      list->entities.back().extrusion = 0;
    }
    Fixture f;
    f.settings.show_linetypes = true;
    const RecordingDevice curves = f.draw(drawing, c.direction, true);
    if (!c.curve) {
      EXPECT_TRUE(curves.arcs.empty());
      EXPECT_GT(curves.lines.size(), 4u);
      continue;
    }
    ASSERT_EQ(curves.arcs.size(), 1u);
    EXPECT_TRUE(curves.lines.empty());
    const ViewArc& a = curves.arcs[0].arc;
    EXPECT_NEAR(a.centre.x, c.expected.centre.x, 1e-9);
    EXPECT_NEAR(a.centre.y, c.expected.centre.y, 1e-9);
    EXPECT_NEAR(a.radius, c.expected.radius, 1e-9);
    EXPECT_NEAR(std::remainder(a.start - c.expected.start, 2 * kPi), 0.0, 1e-9);
    EXPECT_NEAR(a.sweep, c.expected.sweep, 1e-9);
    EXPECT_EQ(curves.arcs[0].colour, 7);
    // A device without curves gets the arc divided, over the same ground.
    const RecordingDevice lines = f.draw(drawing, c.direction, false);
    EXPECT_TRUE(lines.arcs.empty());
    EXPECT_GT(lines.lines.size(), 4u);
  }
}

TEST(RenderCurves, APolylinesArcsAreCurvesAndItsStraightRunsLines) {
  // A slot: two straight sides joined by half circles of radius 1.
  dwg::Drawing drawing = empty_drawing();
  dwg::EntityListBuilder b(drawing.entities);
  dwg::Polyline slot;
  slot.flags = dwg::polyline_flag_closed;
  std::vector<dwg::Vertex> vertices(4);
  vertices[0].point = {0, 0};
  vertices[1].point = {4, 0};
  vertices[1].bulge = 1;
  vertices[2].point = {4, 2};
  vertices[3].point = {0, 2};
  vertices[3].bulge = 1;
  b.polyline(slot, vertices);
  Fixture f;
  const RecordingDevice curves = f.draw(drawing, {0, 0, 1}, true);
  ASSERT_EQ(curves.arcs.size(), 2u);
  EXPECT_EQ(curves.lines.size(), 2u);
  const ViewArc& right = curves.arcs[0].arc;
  EXPECT_NEAR(right.centre.x, 4, 1e-9);
  EXPECT_NEAR(right.centre.y, 1, 1e-9);
  EXPECT_NEAR(right.radius, 1, 1e-9);
  EXPECT_NEAR(std::remainder(right.start + kPi / 2, 2 * kPi), 0.0, 1e-9);
  EXPECT_NEAR(right.sweep, kPi, 1e-9);
  // A clockwise bulge reaches the device counter-clockwise from its end:
  // the half circle from (4, 0) to (4, 2) round the left, through (3, 1).
  drawing.entities = {};
  vertices[1].bulge = -1;
  vertices[3].bulge = 0;
  dwg::EntityListBuilder again(drawing.entities);
  again.polyline(slot, vertices);
  const RecordingDevice clockwise = f.draw(drawing, {0, 0, 1}, true);
  ASSERT_EQ(clockwise.arcs.size(), 1u);
  EXPECT_NEAR(clockwise.arcs[0].arc.centre.x, 4, 1e-9);
  EXPECT_NEAR(clockwise.arcs[0].arc.centre.y, 1, 1e-9);
  EXPECT_NEAR(std::remainder(clockwise.arcs[0].arc.start - kPi / 2, 2 * kPi), 0.0, 1e-9);
  EXPECT_NEAR(clockwise.arcs[0].arc.sweep, kPi, 1e-9);
  // Without curves: the whole outline as lines, as before.
  EXPECT_GT(f.draw(drawing, {0, 0, 1}, false).lines.size(), 8u);
}

TEST(RenderGeometry, CubeOfFacesSeenFromViewPoints) {
  dwg::Drawing drawing = empty_drawing();
  const dwg::Point3 p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& face : faces) add_face(drawing.entities, {p[face[0]], p[face[1]], p[face[2]], p[face[3]]});
  struct Case {
    std::string name;
    Vector3 direction;
    double width;
    double height;
  };
  const std::vector<Case> cases = {
      {"plan", {0, 0, 1}, 1, 1},
      {"front", {0, -1, 0}, 1, 1},
      {"south-east isometric", {1, -1, 1}, std::sqrt(2.0), 4 / std::sqrt(6.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const RecordingDevice device = f.draw(drawing, c.direction);
    EXPECT_EQ(device.lines.size(), 24u);
    EXPECT_NEAR(device.bounds().width(), c.width, 1e-9);
    EXPECT_NEAR(device.bounds().height(), c.height, 1e-9);
  }
}

TEST(RenderGeometry, FaceEdgesMarkedInvisibleAreLeftOut) {
  dwg::Drawing drawing = empty_drawing();
  add_face(drawing.entities, {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, 0x02 | 0x08);
  Fixture f;
  EXPECT_EQ(f.draw(drawing).lines.size(), 2u);
}

TEST(RenderGeometry, ThicknessExtrudesEdges) {
  dwg::Drawing drawing = empty_drawing();
  add_line(drawing.entities, {0, 0, 0}, {1, 0, 0}, Properties{.thickness = 2});
  Fixture f;
  const RecordingDevice device = f.draw(drawing, {0, -1, 0});
  EXPECT_EQ(device.lines.size(), 4u);  // bottom, top and two uprights
  EXPECT_NEAR(device.bounds().height(), 2, 1e-9);
}

dwg::Drawing polyline_drawing(std::vector<dwg::Vertex> vertices, std::uint8_t flags = 0) {
  dwg::Drawing drawing = empty_drawing();
  dwg::Polyline polyline;
  polyline.flags = flags;
  polyline.first_vertex = 0;
  polyline.vertex_count = static_cast<std::uint32_t>(vertices.size());
  drawing.entities.vertices = std::move(vertices);
  drawing.entities.polylines.push_back(polyline);
  add_entity(drawing.entities, dwg::EntityType::polyline, 0);
  return drawing;
}

dwg::Vertex vertex(double x, double y, double bulge = 0, double width = 0) {
  dwg::Vertex v;
  v.point = {x, y, 0};
  v.bulge = bulge;
  v.start_width = width;
  v.end_width = width;
  return v;
}

TEST(RenderPolylines, BulgesWidthsAndClosing) {
  Fixture f;
  // A bulge of 1 is a half circle, counter-clockwise: below the chord here.
  expect_bounds(f.draw(polyline_drawing({vertex(0, 0, 1), vertex(2, 0)})).bounds(), 0, -1, 2, 0, 1e-3);
  expect_bounds(f.draw(polyline_drawing({vertex(0, 0, -1), vertex(2, 0)})).bounds(), 0, 0, 2, 1, 1e-3);
  // Closed: the last vertex joins the first.
  EXPECT_EQ(f.draw(polyline_drawing({vertex(0, 0), vertex(1, 0), vertex(1, 1)}, dwg::polyline_flag_closed)).lines.size(), 3u);
  EXPECT_EQ(f.draw(polyline_drawing({vertex(0, 0), vertex(1, 0), vertex(1, 1)})).lines.size(), 2u);

  // Wide: filled with fill on, outlined with it off.
  const dwg::Drawing wide = polyline_drawing({vertex(0, 0, 0, 0.5), vertex(4, 0, 0, 0.5)});
  f.settings.fill_solids = true;
  RecordingDevice device = f.draw(wide);
  ASSERT_EQ(device.quads.size(), 1u);
  expect_bounds(device.bounds(), 0, -0.25, 4, 0.25);
  f.settings.fill_solids = false;
  device = f.draw(wide);
  EXPECT_EQ(device.quads.size(), 0u);
  EXPECT_EQ(device.lines.size(), 4u);
}

TEST(RenderPolylines, WideCornersAreMitred) {
  Fixture f;
  f.settings.fill_solids = true;
  const RecordingDevice device =
      f.draw(polyline_drawing({vertex(0, 0, 0, 1), vertex(10, 0, 0, 1), vertex(10, 10, 0, 1)}));
  ASSERT_EQ(device.quads.size(), 2u);
  // Both pieces end on the same outer and inner corner.
  EXPECT_EQ(device.quads[0].corners[1], (Vector2{9.5, 0.5}));
  EXPECT_EQ(device.quads[0].corners[2], (Vector2{10.5, -0.5}));
  EXPECT_EQ(device.quads[1].corners[0], (Vector2{9.5, 0.5}));
  EXPECT_EQ(device.quads[1].corners[3], (Vector2{10.5, -0.5}));
  expect_bounds(device.bounds(), 0, -0.5, 10.5, 10);
  // A piece that turns straight back keeps its square ends.
  const RecordingDevice back = f.draw(polyline_drawing({vertex(0, 0, 0, 1), vertex(10, 0, 0, 1), vertex(0, 0, 0, 1)}));
  expect_bounds(back.bounds(), 0, -0.5, 10, 0.5);
}

TEST(RenderPolylines, SplineFrameIsNotDrawn) {
  std::vector<dwg::Vertex> vertices = {vertex(0, 0), vertex(10, 10), vertex(1, 0), vertex(2, 0)};
  vertices[0].flags = vertices[1].flags = dwg::vertex_flag_frame;
  vertices[2].flags = vertices[3].flags = dwg::vertex_flag_spline;
  Fixture f;
  expect_bounds(f.draw(polyline_drawing(vertices, dwg::polyline_flag_spline_fit)).bounds(), 1, 0, 2, 0);
}

TEST(RenderPolylines, MeshAndPolyface) {
  // A 2 x 3 mesh: 2 lines of 2 edges and 3 lines of 1 edge.
  std::vector<dwg::Vertex> grid;
  for (int m = 0; m < 2; ++m) {
    for (int n = 0; n < 3; ++n) grid.push_back(vertex(n, m));
  }
  dwg::Drawing mesh = polyline_drawing(grid, dwg::polyline_flag_mesh);
  mesh.entities.polylines[0].m_count = 2;
  mesh.entities.polylines[0].n_count = 3;
  Fixture f;
  EXPECT_EQ(f.draw(mesh).lines.size(), 7u);

  // A polyface of one square face with one edge hidden.
  std::vector<dwg::Vertex> face = {vertex(0, 0), vertex(1, 0), vertex(1, 1), vertex(0, 1), dwg::Vertex{}};
  for (int i = 0; i < 4; ++i) face[static_cast<std::size_t>(i)].flags = dwg::vertex_flag_face | dwg::vertex_flag_mesh;
  face[4].flags = dwg::vertex_flag_face;
  face[4].has_point = false;
  face[4].face = {1, -2, 3, 4};
  dwg::Drawing polyface = polyline_drawing(face, dwg::polyline_flag_polyface);
  EXPECT_EQ(f.draw(polyface).lines.size(), 3u);
}

TEST(RenderSolids, FilledOrOutlinedThroughCorners1243) {
  dwg::Drawing drawing = empty_drawing();
  drawing.entities.quads.push_back({{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}});
  add_entity(drawing.entities, dwg::EntityType::solid, 0);
  Fixture f;
  f.settings.fill_solids = true;
  RecordingDevice device = f.draw(drawing);
  ASSERT_EQ(device.quads.size(), 1u);
  EXPECT_EQ(device.quads[0].corners[2], (Vector2{1, 1}));
  EXPECT_EQ(device.quads[0].corners[3], (Vector2{0, 1}));
  f.settings.fill_solids = false;
  device = f.draw(drawing);
  EXPECT_EQ(device.quads.size(), 0u);
  EXPECT_EQ(device.lines.size(), 4u);
}

TEST(RenderLinetypes, DashesScaledByTheLinetypeScaleWhenShown) {
  struct Case {
    std::string name;
    bool show;
    double scale;
    std::size_t pieces;
  };
  // A line of 10 with dash 0.5 and gap 0.25: 13 whole periods and a dash.
  const std::vector<Case> cases = {
      {"not shown: continuous", false, 1, 1},
      {"shown", true, 1, 14},
      {"shown at twice the scale", true, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dwg::Drawing drawing = empty_drawing();
    drawing.layers[0].linetype = testing::add_dashed_linetype(drawing);
    drawing.header.linetype_scale = c.scale;
    add_line(drawing.entities, {0, 0, 0}, {10, 0, 0});
    Fixture f;
    f.settings.show_linetypes = c.show;
    EXPECT_EQ(f.draw(drawing).lines.size(), c.pieces);
  }
}

TEST(RenderAttributes, InvisibleOnesOnlyWithTheSetting) {
  dwg::Drawing drawing = empty_drawing();
  const std::int16_t block = test_block(drawing, "B");
  dwg::Insert insert;
  insert.block = block;
  insert.attribute_count = 1;
  add_insert(drawing.entities, insert);
  dwg::Attribute attribute;
  attribute.text.value = "X";
  attribute.text.height = 1;
  attribute.flags = dwg::attribute_flag_invisible;
  drawing.entities.attributes.push_back(attribute);
  add_entity(drawing.entities, dwg::EntityType::attribute, 0);
  Fixture f;
  if (f.fonts.hershey("txt") == nullptr) GTEST_SKIP() << "Hershey fonts not installed";
  EXPECT_EQ(f.draw(drawing).lines.size(), 0u);
  f.settings.invisible_attributes = true;
  EXPECT_GT(f.draw(drawing).lines.size(), 0u);
}

TEST(RenderPaperSpace, ViewportsShowModelSpaceClipped) {
  dwg::Drawing drawing = empty_drawing();
  drawing.header.tile_mode = 0;
  // Model space: a long line through the origin.
  add_line(drawing.entities, {-100, 0, 0}, {100, 0, 0});
  // Paper space: a frame line, and a viewport 10 x 10 at (50, 50) showing
  // the model around the origin at 1:1.
  add_line(drawing.entities, {0, 0, 0}, {1, 0, 0}, Properties{.paper_space = true});
  drawing.entities.viewports.push_back(dwg::plan_viewport(2, {50, 50, 0}, 10, 10, {0, 0}, 10));
  add_entity(drawing.entities, dwg::EntityType::viewport, 0, Properties{.paper_space = true});
  Fixture f;
  Renderer renderer(drawing, f.fonts, f.settings);
  EXPECT_TRUE(renderer.shows_paper_space());
  RecordingDevice device;
  renderer.draw(device, ViewProjection(), ViewExtent{-100, -100, 200, 200});
  // The paper line, the viewport's four frame edges and the clipped model line.
  ASSERT_EQ(device.lines.size(), 6u);
  const auto& model = device.lines.back();
  EXPECT_NEAR(std::min(model.from.x, model.to.x), 45, 1e-9);
  EXPECT_NEAR(std::max(model.from.x, model.to.x), 55, 1e-9);
  EXPECT_NEAR(model.from.y, 50, 1e-9);
  // A layer frozen in that viewport is not shown in it.
  drawing.entities.viewports[0].frozen_layers = {0};
  device = RecordingDevice();
  renderer.draw(device, ViewProjection(), ViewExtent{-100, -100, 200, 200});
  EXPECT_EQ(device.lines.size(), 5u);
}

TEST(RenderPoints, PointModesGiveTheirMarks) {
  struct Case {
    std::uint16_t mode;
    std::size_t lines;
  };
  const std::vector<Case> cases = {{0, 1}, {1, 0}, {2, 2}, {3, 2}, {4, 1}, {64 + 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    dwg::Drawing drawing = empty_drawing();
    drawing.header.point_mode = c.mode;
    drawing.entities.points.push_back({{1, 1, 0}, 0});
    add_entity(drawing.entities, dwg::EntityType::point, 0);
    Fixture f;
    EXPECT_EQ(f.draw(drawing).lines.size(), c.lines);
  }
}

}  // namespace
}  // namespace tessary::drawing

namespace tessary::drawing {
namespace {

TEST(RenderInserts, CopiesOutsideTheViewAreLeftOut) {
  dwg::Drawing drawing = testing::empty_drawing();
  const std::int16_t block = testing::test_block(drawing, "TICK");
  testing::add_line(drawing.blocks[static_cast<std::size_t>(block)].entities, {0, 0, 0}, {1, 0, 0});
  dwg::Insert insert;
  insert.block = block;
  insert.columns = 1000;
  insert.rows = 1000;
  insert.column_spacing = 10;
  insert.row_spacing = 10;
  testing::add_insert(drawing.entities, insert);
  FontLibrary fonts;
  DisplaySettings settings;
  Renderer renderer(drawing, fonts, settings);
  // Columns and rows 0, 10 and 20 reach into the view; the copy at 20 only
  // partly.
  testing::RecordingDevice device;
  renderer.draw(device, ViewProjection(), ViewExtent{-1, -1, 21.5, 22});
  EXPECT_EQ(device.lines.size(), 9u);
  // Turned a quarter, the copies run up and to the left.
  drawing.entities.inserts[0].rotation = kPi / 2;
  Renderer turned(drawing, fonts, settings);
  testing::RecordingDevice turned_device;
  turned.draw(turned_device, ViewProjection(), ViewExtent{-21, -1, 22, 22});
  EXPECT_EQ(turned_device.lines.size(), 9u);
}

}  // namespace
}  // namespace tessary::drawing
