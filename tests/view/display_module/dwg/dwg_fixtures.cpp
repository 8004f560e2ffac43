#include "view/display_module/dwg/dwg_fixtures.h"

namespace tessary::dwg::testing {

Drawing plain_entities_drawing() {
  Drawing drawing = new_drawing();
  const std::int16_t block = add_block(drawing, "PART", {1.0, 2.0, 0.0});
  EntityListBuilder part(drawing.blocks[static_cast<std::size_t>(block)].entities);
  part.line({1, 2, 0}, {3, 4, 0});

  EntityListBuilder b(drawing.entities);
  b.line({0, 0, 0}, {10, 5, 0});
  b.point({1, 1, 0});
  b.circle({5, 5}, 2);
  b.arc({5, 5}, 3, 0.0, 1.5);
  b.trace({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}});
  b.solid({{{2, 0}, {3, 0}, {2, 1}, {3, 1}}});
  b.text({1, 7}, 0.5, "PLAIN");
  Shape shape;
  shape.insertion = {4, 4};
  shape.number = 131;
  b.shape(shape);
  AttributeDefinition definition;
  definition.text.insertion = {2, 2};
  definition.text.height = 0.2;
  definition.tag = "TAG";
  b.attribute_definition(definition);
  Insert insert;
  insert.block = block;
  insert.insertion = {8, 8};
  b.insert(insert);
  b.polyline({{0, 0}, {1, 1}, {2, 0}});
  b.line3d({0, 0, 0}, {1, 1, 1});
  Face3d face;
  face.corners = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
  b.face3d(face);
  Dimension dimension;
  dimension.block = block;
  b.dimension(dimension);
  return drawing;
}

Drawing every_feature_drawing() {
  Drawing drawing = new_drawing();
  Header& h = drawing.header;
  h.insertion_base = {1, 2, 3};
  h.extents_min = {-1, -2, -3};
  h.extents_max = {40, 50, 6};
  h.limits_min = {-5, -5};
  h.limits_max = {420, 297};
  h.view_center = {20, 25, 0};
  h.view_size = 60;
  h.aspect = 1.5;
  h.view_direction = {1, -1, 1};
  h.target = {2, 3, 4};
  h.lens_length = 35;
  h.view_twist = 0.25;
  h.front_clip = 1;
  h.back_clip = -1;
  h.view_mode = 1;
  h.fill_mode = 0;
  h.quick_text_mode = 1;
  h.linetype_scale = 2.5;
  h.text_size = 0.35;
  h.trace_width = 0.1;
  h.current_layer = 2;
  h.text_style = 1;
  h.attribute_mode = 2;
  h.elevation = 1.5;
  h.thickness = 0.5;
  h.current_colour = 3;
  h.current_linetype = 1;
  h.angle_base = 0.5;
  h.angle_direction = 1;
  h.point_mode = 34;
  h.point_size = 0.25;
  h.circle_zoom = 500;
  h.spline_segments = 12;
  h.polyline_linetype_generation = 1;
  h.paper_linetype_scale = 1;
  h.created = {2447893, 3600000};
  h.updated = {2450000, 7200000};
  h.ucs_origin = {1, 1, 0};
  h.ucs_x_axis = {0, 1, 0};
  h.ucs_y_axis = {-1, 0, 0};
  h.handling = 1;
  h.handle_seed = {0, 0, 0, 0, 0, 0, 0x12, 0x34};
  h.code_page = 30;
  h.paper_extents_min = {0, 0, 0};
  h.paper_extents_max = {10, 10, 0};
  h.paper_limits_min = {0, 0};
  h.paper_limits_max = {17, 11};
  h.paper_insertion_base = {1, 1, 0};
  h.paper_elevation = 0.75;
  h.max_active_viewports = 32;

  const std::int16_t dashed = add_linetype(drawing, "DASHED", "__ __ __", {0.5, -0.25});
  add_linetype(drawing, "DOTS", ". . . .", {0.0, -0.1, 0.0, -0.1, 0.0, -0.1, 0.0, -0.1, 0.0, -0.1, 0.0, -0.1});
  add_layer(drawing, "WALLS", 1, dashed);
  add_layer(drawing, "HIDDEN", -5, 0);
  add_layer(drawing, "FROZEN", 3, 0, layer_flag_frozen);
  add_layer(drawing, "XREF|WALLS", 4, 0, table_flag_xref_dependent | table_flag_xref_resolved);
  add_layer(drawing, "GONE", 6, 0, table_flag_deleted);
  const std::int16_t romans = add_style(drawing, "ROMANS", "romans", 0.8);
  drawing.styles[static_cast<std::size_t>(romans)].oblique_angle = 0.2;
  drawing.styles[static_cast<std::size_t>(romans)].fixed_height = 2.5;
  drawing.styles[static_cast<std::size_t>(romans)].generation = 2;
  drawing.styles[static_cast<std::size_t>(romans)].big_font_file = "bigfont";
  TextStyle shapes;
  shapes.flags = style_flag_shape_file;
  shapes.font_file = "es";
  drawing.styles.push_back(shapes);
  add_view(drawing, "PLAN", {10, 10}, 20, 15);
  View side;
  side.name = "SIDE";
  side.flags = view_flag_paper_space;
  side.center = {1, 2};
  side.direction = {1, 0, 0};
  side.target = {1, 2, 3};
  side.mode = 3;
  side.lens_length = 80;
  side.front_clip = 2;
  side.back_clip = -2;
  side.twist = 0.1;
  side.unknown_word = 1;
  drawing.views.push_back(side);
  drawing.ucs.push_back({0, "TILTED", {1, 2, 3}, {0, 1, 0}, {0, 0, 1}});
  Vport second;
  second.name = "*ACTIVE";
  second.lower_left = {0.5, 0};
  second.direction = {1, 1, 1};
  second.modes = {1, 200, 0, 1, 1, 1, 0, 2};
  second.snap_angle = 0.3;
  second.snap_base = {1, 1};
  second.snap_spacing = {0.5, 0.5};
  second.grid_spacing = {2, 2};
  drawing.vports.push_back(second);
  drawing.appids.push_back({0, "TESSARY"});
  DimStyle dimstyle;
  dimstyle.name = "METRIC";
  dimstyle.body.assign(287, 0);
  for (std::size_t i = 0; i < dimstyle.body.size(); ++i) dimstyle.body[i] = static_cast<std::uint8_t>(i * 7);
  drawing.dimstyles.push_back(dimstyle);

  const std::int16_t title = add_block(drawing, "TITLE", {0, 0, 0.5}, block_flag_has_attributes);
  const std::int16_t outer = add_block(drawing, "OUTER", {1, 1, 0});
  const std::int16_t xref = add_block(drawing, "SITE", {}, block_flag_external_reference);
  drawing.blocks[static_cast<std::size_t>(xref)].xref_path = "C:\\DWG\\SITE.DWG";
  drawing.blocks[static_cast<std::size_t>(xref)].display_mark = false;
  const std::int16_t anonymous = add_block(drawing, "*D", {}, block_flag_anonymous);
  drawing.blocks[static_cast<std::size_t>(title)].block_layer = 1;
  {
    EntityListBuilder t(drawing.blocks[static_cast<std::size_t>(title)].entities);
    t.style.colour = colour_by_block;
    t.style.linetype = linetype_by_block;
    t.polyline({{0, 0}, {10, 0}, {10, 3}, {0, 3}}, polyline_flag_closed);
    AttributeDefinition number;
    number.text.insertion = {1, 1};
    number.text.height = 0.4;
    number.text.value = "A-000";
    number.text.rotation = 0.1;
    number.text.width_factor = 0.9;
    number.text.oblique_angle = 0.05;
    number.text.style = 1;
    number.text.generation = 4;
    number.text.horizontal = HorizontalAlignment::center;
    number.text.vertical = VerticalAlignment::middle;
    number.text.alignment_point = {2, 1.2};
    number.prompt = "Drawing number";
    number.tag = "NUMBER";
    number.flags = attribute_flag_verify | attribute_flag_preset;
    t.style.extrusion = Point3{0, 0, -1};
    t.attribute_definition(number);
  }
  {
    EntityListBuilder o(drawing.blocks[static_cast<std::size_t>(outer)].entities);
    Insert nested;
    nested.block = title;
    nested.insertion = {2, 2};
    o.insert(nested);
    o.circle({1, 1}, 0.5);
  }
  {
    EntityListBuilder d(drawing.blocks[static_cast<std::size_t>(anonymous)].entities);
    d.style.layer = 2;
    d.line({0, 0, 0}, {5, 0, 0});
    d.solid({{{0, 0}, {0.2, 0.05}, {0.2, -0.05}, {0.2, -0.05}}});
  }

  EntityListBuilder b(drawing.entities);
  b.style = {1, 5, dashed, 2.0, 3.0, false, Point3{0.6, 0.0, 0.8}};
  b.line({1, 2, 3}, {4, 5, 6});
  b.line3d({1, 2, 3}, {-4, -5, -6});
  b.point({7, 8, 9}, 0.7);
  b.circle({5, 5}, 2);
  b.arc({5, 5}, 3, 0.25, 4.5);
  b.trace({{{0, 0}, {1, 0}, {0, 1}, {1, 1}}});
  b.solid({{{2, 0}, {3, 0}, {2, 1}, {3, 1}}});
  TextData text;
  text.insertion = {1, 7};
  text.height = 0.5;
  text.value = "Pump house %%c 200";
  text.rotation = 0.5;
  text.width_factor = 0.75;
  text.oblique_angle = 0.25;
  text.style = 1;
  text.generation = 2;
  text.horizontal = HorizontalAlignment::fit;
  text.vertical = VerticalAlignment::top;
  text.alignment_point = {6, 7};
  b.text(text);
  Shape shape;
  shape.insertion = {4, 4};
  shape.size = 2.5;
  shape.number = 200;
  shape.rotation = 0.3;
  shape.style = 2;
  shape.width_factor = 1.5;
  shape.oblique_angle = 0.1;
  b.style.extrusion.reset();  // shapes have no extrusion field
  b.shape(shape);
  b.style = {2, colour_by_block, linetype_by_block, 0.0, 0.0, false, std::nullopt};
  Insert insert;
  insert.block = title;
  insert.insertion = {20, 1};
  insert.scale = {2, 3, 4};
  insert.rotation = 1.25;
  insert.columns = 3;
  insert.rows = 2;
  insert.column_spacing = 12;
  insert.row_spacing = 5;
  Attribute attribute;
  attribute.text = text;
  attribute.text.value = "A-101";
  attribute.tag = "NUMBER";
  attribute.flags = attribute_flag_invisible;
  Attribute second_attribute = attribute;
  second_attribute.tag = "TITLE";
  second_attribute.flags = attribute_flag_constant;
  b.style.extrusion = Point3{0, 0, -1};
  b.insert(insert, {attribute, second_attribute});
  b.style.extrusion.reset();
  Insert outer_insert;
  outer_insert.block = outer;
  b.insert(outer_insert);
  Insert xref_insert;
  xref_insert.block = xref;
  xref_insert.insertion = {-10, -10};
  b.insert(xref_insert);
  Face3d face;
  face.corners = {{{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 3}}};
  face.invisible_edges = 0x05;
  b.style.colour = 255;
  b.face3d(face);
  Dimension dimension;
  dimension.block = anonymous;
  dimension.definition_point = {5, 0, 0.5};
  dimension.text_middle = {2.5, 0.5};
  dimension.clone_insertion = {1, 1};
  dimension.type = 1 | 0x80;
  dimension.text = "<> mm";
  dimension.point13 = {0, 0, 0.5};
  dimension.point14 = {5, 0, 0.5};
  dimension.point15 = {1, 2, 3};
  dimension.point16 = {4, 5};
  dimension.leader_length = 1.5;
  dimension.angle = 0.2;
  dimension.extension_angle = 0.3;
  dimension.text_rotation = 0.4;
  dimension.style = 0;
  b.style.extrusion = Point3{0, 1, 0};
  b.dimension(dimension);
  dimension.style = 1;
  b.style.extrusion.reset();
  b.dimension(dimension);
  return drawing;
}

Drawing polyline_drawing() {
  Drawing drawing = new_drawing();
  EntityListBuilder b(drawing.entities);
  // 2D with widths and bulges.
  Polyline wide;
  wide.flags = polyline_flag_closed;
  wide.start_width = 0.5;
  wide.end_width = 0.25;
  Vertex a;
  a.point = {0, 0, 0};
  a.start_width = 0.5;
  a.end_width = 0.1;
  a.bulge = 1.0;
  Vertex c = a;
  c.point = {4, 0, 0};
  c.bulge = -0.4142;
  b.style.elevation = 2.0;
  b.polyline(wide, {a, c});
  b.style.elevation = 0.0;
  // Curve and spline fit.
  Polyline curved;
  curved.flags = polyline_flag_curve_fit;
  Vertex fit;
  fit.point = {1, 1, 0};
  fit.flags = vertex_flag_extra | vertex_flag_tangent;
  fit.tangent = 0.75;
  b.polyline(curved, {fit, fit});
  Polyline spline;
  spline.flags = polyline_flag_spline_fit;
  spline.curve_type = 6;
  Vertex frame;
  frame.point = {2, 2, 0};
  frame.flags = vertex_flag_frame;
  Vertex spline_point;
  spline_point.point = {2.5, 2.5, 0};
  spline_point.flags = vertex_flag_spline;
  b.polyline(spline, {frame, spline_point, frame});
  // 3D polyline.
  Polyline three_d;
  three_d.flags = polyline_flag_3d;
  Vertex v3;
  v3.point = {1, 2, 3};
  v3.flags = vertex_flag_3d;
  Vertex w3 = v3;
  w3.point = {4, 5, -6};
  b.polyline(three_d, {v3, w3});
  // 2 x 3 mesh, closed in N.
  Polyline mesh;
  mesh.flags = polyline_flag_mesh | polyline_flag_mesh_closed_n;
  mesh.m_count = 2;
  mesh.n_count = 3;
  mesh.m_density = 6;
  mesh.n_density = 7;
  std::vector<Vertex> mesh_vertices;
  for (int m = 0; m < 2; ++m)
    for (int n = 0; n < 3; ++n) {
      Vertex v;
      v.point = {double(m), double(n), double(m * n)};
      v.flags = vertex_flag_mesh;
      mesh_vertices.push_back(v);
    }
  b.polyline(mesh, mesh_vertices);
  // Polyface: 4 vertices, 2 faces (one with an invisible edge).
  Polyline face;
  face.flags = polyline_flag_polyface;
  face.m_count = 4;
  face.n_count = 2;
  std::vector<Vertex> face_vertices;
  for (int i = 0; i < 4; ++i) {
    Vertex v;
    v.point = {double(i % 2), double(i / 2), 1.0};
    v.flags = vertex_flag_mesh | vertex_flag_face;
    face_vertices.push_back(v);
  }
  Vertex first_face;
  first_face.has_point = false;
  first_face.flags = vertex_flag_face;
  first_face.face = {1, 2, -4, 3};
  Vertex second_face = first_face;
  second_face.face = {1, 3, 4, 0};
  face_vertices.push_back(first_face);
  face_vertices.push_back(second_face);
  b.polyline(face, face_vertices);
  return drawing;
}

Drawing paper_space_drawing() {
  Drawing drawing = new_drawing();
  drawing.header.tile_mode = 0;
  drawing.header.paper_limits_max = {420, 297};
  const std::int16_t hidden = add_layer(drawing, "HIDDEN", 2);
  EntityListBuilder model(drawing.entities);
  model.circle({50, 50}, 25);
  EntityListBuilder paper(drawing.entities);
  paper.style.paper_space = true;
  paper.viewport(plan_viewport(1, {210, 148.5, 0}, 420, 297, {210, 148.5}, 297));
  Viewport detail;
  detail.center = {100, 100, 0};
  detail.width = 120;
  detail.height = 80;
  detail.id = 2;
  detail.has_view = true;
  detail.view_target = {1, 2, 3};
  detail.view_direction = {1, 1, 1};
  detail.view_twist = 0.1;
  detail.view_height = 60;
  detail.view_center = {50, 50};
  detail.lens_length = 42;
  detail.front_clip = 1;
  detail.back_clip = 2;
  detail.view_mode = 16;
  detail.frozen_layers = {hidden};
  paper.viewport(detail);
  Viewport bare;
  bare.center = {300, 100, 0};
  bare.width = 50;
  bare.height = 50;
  bare.id = 3;
  paper.viewport(bare);
  paper.polyline({{0, 0}, {420, 0}, {420, 297}, {0, 297}}, polyline_flag_closed, 0.7);
  paper.text({300, 20}, 5, "SHEET 1");
  return drawing;
}

std::vector<NamedDrawing> generated_drawings() {
  return {
      {"Empty", [] { return new_drawing(); }},
      {"PlainEntities", plain_entities_drawing},
      {"EveryFeature", every_feature_drawing},
      {"Polylines", polyline_drawing},
      {"PaperSpace", paper_space_drawing},
  };
}

}  // namespace tessary::dwg::testing
