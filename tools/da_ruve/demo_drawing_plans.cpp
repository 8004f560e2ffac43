#include "tools/da_ruve/demo_drawing_plans.h"

#include <cmath>
#include <cstdio>

#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::dwg {
namespace {

constexpr double pi = 3.14159265358979323846;

struct Layers {
  std::int16_t walls = 0, doors = 0, windows = 0, dims = 0, text = 0, hidden = 0, center = 0, border = 0,
               furniture = 0, notes = 0, defpoints = 0;
};

struct Office {
  Drawing drawing = new_drawing();
  Layers layers;
  std::int16_t title_block = 0;
  std::int16_t romans = 0;
};

Office new_office(double linetype_scale) {
  Office office;
  Drawing& d = office.drawing;
  const std::int16_t dashed = add_linetype(d, "DASHED", "__ __ __ __ __ __ __ __", {0.5, -0.25});
  const std::int16_t center = add_linetype(d, "CENTER", "____ _ ____ _ ____ _ ____", {1.25, -0.25, 0.25, -0.25});
  add_linetype(d, "HIDDEN", "- - - - - - - - - - - -", {0.25, -0.125});
  Layers& l = office.layers;
  l.walls = add_layer(d, "WALLS", 7);
  l.doors = add_layer(d, "DOORS", 3);
  l.windows = add_layer(d, "WINDOWS", 4);
  l.dims = add_layer(d, "DIMS", 2);
  l.text = add_layer(d, "TEXT", 7);
  l.hidden = add_layer(d, "HIDDEN", 6, dashed);
  l.center = add_layer(d, "CENTER", 1, center);
  l.border = add_layer(d, "BORDER", 5);
  l.furniture = add_layer(d, "FURNITURE", -8);          // switched off
  l.notes = add_layer(d, "NOTES", 2, 0, layer_flag_frozen);  // frozen
  l.defpoints = add_layer(d, "DEFPOINTS", -7);
  office.romans = add_style(d, "ROMANS", "romans", 0.9);
  d.header.linetype_scale = linetype_scale;
  d.header.text_style = office.romans;

  // The title block: 180 x 40 units, base at its lower right corner.
  office.title_block = add_block(d, "TITLE", {180, 0, 0}, block_flag_has_attributes);
  EntityListBuilder t(d.blocks[static_cast<std::size_t>(office.title_block)].entities);
  t.style.layer = 0;
  t.polyline({{0, 0}, {180, 0}, {180, 40}, {0, 40}}, polyline_flag_closed, 0.7);
  t.line({0, 20, 0}, {180, 20, 0});
  t.line({110, 0, 0}, {110, 20, 0});
  t.line({145, 0, 0}, {145, 20, 0});
  t.text({3, 34}, 2.5, "TESSARY ENGINEERING");
  t.text({3, 15}, 2.0, "DRAWING No.");
  t.text({113, 15}, 2.0, "SCALE");
  t.text({148, 15}, 2.0, "DATE");
  t.text({3, 2}, 1.8, "DRAWN");
  auto definition = [&](const char* tag, const char* prompt, Point2 at, double height) {
    AttributeDefinition a;
    a.text.insertion = at;
    a.text.height = height;
    a.text.style = static_cast<std::uint8_t>(office.romans);
    a.prompt = prompt;
    a.tag = tag;
    t.attribute_definition(a);
  };
  definition("TITLE", "Drawing title", {3, 24}, 5.0);
  definition("NUMBER", "Drawing number", {3, 7}, 5.0);
  definition("SCALE", "Scale", {113, 7}, 3.5);
  definition("DATE", "Date", {148, 7}, 3.5);
  definition("DRAWN", "Drawn by", {20, 2}, 1.8);
  return office;
}

// Places the title block with its attributes; `corner` is the sheet's
// lower right corner, `scale` drawing units per sheet millimetre.
void place_title_block(Office& office, EntityListBuilder& b, Point2 corner, double scale,
                       const std::string& title, std::string_view number, const std::string& scale_text) {
  const EntityStyle saved = b.style;
  b.style.layer = office.layers.border;
  Insert insert;
  insert.block = office.title_block;
  insert.insertion = corner;
  insert.scale = {scale, scale, scale};
  const Block& block = office.drawing.blocks[static_cast<std::size_t>(office.title_block)];
  std::vector<Attribute> attributes;
  const std::vector<std::string> values = {title, std::string(number), scale_text, "22.12.1993", "DWG"};
  std::size_t value = 0;
  for (const AttributeDefinition& definition : block.entities.attribute_definitions) {
    Attribute attribute;
    attribute.tag = definition.tag;
    attribute.text = definition.text;
    attribute.text.insertion = {corner.x + (definition.text.insertion.x - block.base.x) * scale,
                                corner.y + (definition.text.insertion.y - block.base.y) * scale};
    attribute.text.height = definition.text.height * scale;
    attribute.text.value = value < values.size() ? values[value] : "";
    ++value;
    attributes.push_back(attribute);
  }
  b.style.layer = office.layers.text;
  b.insert(insert, attributes);
  b.style = saved;
}

void sheet_border(Office& office, EntityListBuilder& b, Point2 lower_left, double width, double height) {
  const EntityStyle saved = b.style;
  b.style.layer = office.layers.border;
  b.polyline({lower_left, {lower_left.x + width, lower_left.y}, {lower_left.x + width, lower_left.y + height},
              {lower_left.x, lower_left.y + height}},
             polyline_flag_closed);
  b.style = saved;
}

std::string length_text(double length) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", length);
  return buffer;
}

// An aligned dimension from `a` to `b`, its line `offset` to the left of
// a -> b, drawn as AutoCAD does: an anonymous block with the picture.
void dimension(Office& office, EntityListBuilder& b, Point2 a, Point2 c, double offset, double text_height) {
  Drawing& d = office.drawing;
  const double dx = c.x - a.x, dy = c.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0.0) return;
  const Point2 u{dx / length, dy / length};
  const Point2 n{-u.y, u.x};
  const Point2 a1{a.x + n.x * offset, a.y + n.y * offset};
  const Point2 c1{c.x + n.x * offset, c.y + n.y * offset};
  const double extension = text_height * 0.6;
  const double arrow = text_height;

  const std::int16_t picture = add_block(d, "*D", {}, block_flag_anonymous);
  EntityListBuilder p(d.blocks[static_cast<std::size_t>(picture)].entities);
  p.style.colour = colour_by_block;
  p.style.linetype = linetype_by_block;
  const double sign = offset < 0 ? -1.0 : 1.0;
  p.line({a.x + n.x * sign * extension * 0.5, a.y + n.y * sign * extension * 0.5, 0},
         {a1.x + n.x * sign * extension, a1.y + n.y * sign * extension, 0});
  p.line({c.x + n.x * sign * extension * 0.5, c.y + n.y * sign * extension * 0.5, 0},
         {c1.x + n.x * sign * extension, c1.y + n.y * sign * extension, 0});
  p.line({a1.x, a1.y, 0}, {c1.x, c1.y, 0});
  auto arrow_at = [&](Point2 tip, double direction) {
    const Point2 back{tip.x + u.x * arrow * direction, tip.y + u.y * arrow * direction};
    const Point2 side1{back.x + n.x * arrow / 6, back.y + n.y * arrow / 6};
    const Point2 side2{back.x - n.x * arrow / 6, back.y - n.y * arrow / 6};
    p.solid({tip, side1, side2, side2});
  };
  arrow_at(a1, 1.0);
  arrow_at(c1, -1.0);
  const Point2 middle{(a1.x + c1.x) / 2 + n.x * text_height * 0.5, (a1.y + c1.y) / 2 + n.y * text_height * 0.5};
  TextData label;
  label.insertion = middle;
  label.alignment_point = middle;
  label.horizontal = HorizontalAlignment::center;
  label.height = text_height;
  label.value = length_text(length);
  label.rotation = std::atan2(u.y, u.x);
  p.text(label);
  p.style.layer = office.layers.defpoints;
  p.point({a.x, a.y, 0});
  p.point({c.x, c.y, 0});
  p.point({c1.x, c1.y, 0});

  Dimension entity;
  entity.block = picture;
  entity.definition_point = {c1.x, c1.y, 0};
  entity.text_middle = middle;
  entity.type = 1;  // aligned
  entity.point13 = {a.x, a.y, 0};
  entity.point14 = {c.x, c.y, 0};
  const EntityStyle saved = b.style;
  b.style.layer = office.layers.dims;
  b.dimension(entity);
  b.style = saved;
}

void centred_text(EntityListBuilder& b, Point2 at, double height, const std::string& value, std::uint8_t style) {
  TextData text;
  text.insertion = at;
  text.alignment_point = at;
  text.horizontal = HorizontalAlignment::center;
  text.height = height;
  text.value = value;
  text.style = style;
  b.text(text);
}

std::vector<Point2> rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Drawing floor_plan(std::string_view number) {
  Office office = new_office(200.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;

  const std::int16_t door = add_block(d, "DOOR");
  {
    EntityListBuilder p(d.blocks[static_cast<std::size_t>(door)].entities);
    p.line({0, 0, 0}, {0, 900, 0});
    p.arc({0, 0}, 900, 0.0, pi / 2);
  }
  const std::int16_t window = add_block(d, "WINDOW");
  {
    EntityListBuilder p(d.blocks[static_cast<std::size_t>(window)].entities);
    p.polyline(rectangle(0, 0, 1200, 300), polyline_flag_closed);
    p.line({0, 150, 0}, {1200, 150, 0});
  }
  const std::int16_t desk = add_block(d, "DESK");
  {
    EntityListBuilder p(d.blocks[static_cast<std::size_t>(desk)].entities);
    p.polyline(rectangle(0, 0, 1600, 800), polyline_flag_closed);
    p.circle({800, 1100}, 300);
  }

  EntityListBuilder b(d.entities);
  b.style.layer = l.walls;
  b.polyline(rectangle(0, 0, 18000, 10000), polyline_flag_closed);
  b.polyline(rectangle(300, 300, 17700, 9700), polyline_flag_closed);
  for (double x : {6000.0, 12000.0}) {
    b.line({x, 300, 0}, {x, 6000, 0});
    b.line({x + 150, 300, 0}, {x + 150, 6000, 0});
  }
  b.line({300, 6000, 0}, {17700, 6000, 0});
  b.line({300, 6150, 0}, {17700, 6150, 0});
  for (double x : {3000.0, 9000.0, 15000.0}) {
    b.style.layer = l.center;
    b.line({x, -1500, 0}, {x, 11500, 0});
  }

  b.style.layer = l.doors;
  Insert placed;
  placed.block = door;
  for (double x : {2000.0, 8000.0, 14000.0}) {
    placed.insertion = {x, 6000};
    placed.rotation = -pi / 2;
    b.insert(placed);
  }
  placed.insertion = {8500, 0};
  placed.rotation = 0.0;
  placed.scale = {1.0, 1.0, 1.0};
  b.insert(placed);

  b.style.layer = l.windows;
  Insert glazing;
  glazing.block = window;
  glazing.insertion = {1500, 0};
  glazing.columns = 6;
  glazing.column_spacing = 2800;
  b.insert(glazing);
  glazing.insertion = {1500, 9700};
  b.insert(glazing);

  b.style.layer = l.furniture;
  Insert desks;
  desks.block = desk;
  desks.insertion = {1000, 1500};
  desks.columns = 3;
  desks.rows = 2;
  desks.column_spacing = 1800;
  desks.row_spacing = 2200;
  b.insert(desks);

  b.style.layer = l.text;
  const auto style = static_cast<std::uint8_t>(office.romans);
  centred_text(b, {3000, 3000}, 350, "OFFICE 1", style);
  centred_text(b, {9075, 3000}, 350, "OFFICE 2", style);
  centred_text(b, {15075, 3000}, 350, "MEETING", style);
  centred_text(b, {9000, 8000}, 350, "OPEN PLAN", style);
  centred_text(b, {8950, -900}, 250, "MAIN ENTRANCE", style);
  b.style.layer = l.notes;
  b.text({0, 11500}, 250, "ALL DIMENSIONS IN MILLIMETRES");

  dimension(office, b, {0, 10000}, {18000, 10000}, 1200, 250);
  dimension(office, b, {0, 0}, {0, 10000}, 1200, 250);
  dimension(office, b, {0, 0}, {6000, 0}, -1800, 250);

  sheet_border(office, b, {-4000, -7000}, 42000 * 0.62, 29700 * 0.7);
  place_title_block(office, b, {-4000 + 42000 * 0.62 - 300, -6700}, 40.0, "GROUND FLOOR PLAN", number, "1:100");
  // The site plan as an external reference, with the layer it brings.
  const std::int16_t site = add_block(d, "SITEPLAN", {}, block_flag_external_reference);
  d.blocks[static_cast<std::size_t>(site)].xref_path = "SITEPLAN.DWG";
  add_layer(d, "SITEPLAN|WALLS", 7, 0, table_flag_xref_dependent | table_flag_xref_resolved);
  add_view(d, "ENTRY", {8500, 0}, 6000, 4500);
  add_view(d, "OFFICES", {6000, 3000}, 13000, 7000);
  fit_header_to_entities(d);
  return d;
}

Drawing pump_house_section(std::string_view number) {
  Office office = new_office(100.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;

  const std::int16_t pump = add_block(d, "PUMP", {0, 0, 0});
  {
    EntityListBuilder p(d.blocks[static_cast<std::size_t>(pump)].entities);
    p.solid({{{-700, 0}, {700, 0}, {-700, 300}, {700, 300}}});  // plinth
    p.style.colour = 4;
    p.circle({0, 800}, 450);
    p.circle({0, 800}, 120);
    p.polyline(rectangle(500, 450, 1500, 1150), polyline_flag_closed);  // motor
    p.line({450, 800, 0}, {500, 800, 0});
  }

  EntityListBuilder b(d.entities);
  b.style.layer = 0;
  b.line({-3000, 0, 0}, {15000, 0, 0});  // ground
  b.style.layer = l.walls;
  b.solid({{{0, -300}, {10000, -300}, {0, 0}, {10000, 0}}});       // floor slab
  b.solid({{{-250, -300}, {0, -300}, {-250, 4200}, {0, 4200}}});   // left wall
  b.solid({{{10000, -300}, {10250, -300}, {10000, 4200}, {10250, 4200}}});
  Polyline roof;
  roof.start_width = 200;
  roof.end_width = 200;
  std::vector<Vertex> roof_vertices(3);
  roof_vertices[0].point = {-600, 4000, 0};
  roof_vertices[1].point = {5000, 5400, 0};
  roof_vertices[2].point = {10600, 4000, 0};
  for (Vertex& v : roof_vertices) v.start_width = v.end_width = 200;
  b.polyline(roof, roof_vertices);

  Insert placed;
  placed.block = pump;
  placed.insertion = {2500, 0};
  b.insert(placed);
  placed.insertion = {6500, 0};
  b.insert(placed);

  b.style.layer = l.doors;
  b.style.colour = 3;
  b.polyline({{2500, 800}, {2500, 2600}, {6500, 2600}, {6500, 800}}, 0, 150);
  b.polyline({{4500, 2600}, {4500, 3200}, {11500, 3200}}, 0, 200);
  b.style.colour = colour_by_layer;
  b.style.layer = l.hidden;
  b.polyline({{11500, 3200}, {12500, 3200}, {12500, -1500}, {15000, -1500}}, 0, 0);
  b.style.layer = l.center;
  b.line({2500, -800, 0}, {2500, 3500, 0});
  b.line({6500, -800, 0}, {6500, 3500, 0});

  b.style.layer = l.text;
  const auto style = static_cast<std::uint8_t>(office.romans);
  centred_text(b, {2500, -700}, 180, "PUMP P-1", style);
  centred_text(b, {6500, -700}, 180, "PUMP P-2", style);
  b.text({12700, -1300}, 150, "DN200 RISING MAIN TO RESERVOIR");
  b.text({10500, 150}, 150, "%%p0.000");
  TextData level;
  level.insertion = {10500, 4300};
  level.height = 150;
  level.value = "ROOF +4.200";
  level.rotation = 0.0;
  level.oblique_angle = 0.26;
  b.text(level);

  dimension(office, b, {0, 0}, {10000, 0}, -2000, 150);
  dimension(office, b, {10250, 0}, {10250, 4200}, -1200, 150);
  dimension(office, b, {2500, 0}, {6500, 0}, -1600, 150);

  sheet_border(office, b, {-4000, -5000}, 21000, 11000);
  place_title_block(office, b, {16700, -4700}, 20.0, "PUMP HOUSE SECTION A-A", number, "1:50");
  add_view(d, "PUMPS", {4500, 1500}, 7000, 4000);
  fit_header_to_entities(d);
  return d;
}

Drawing flange_detail(std::string_view number) {
  Office office = new_office(5.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder b(d.entities);

  b.style.layer = l.walls;
  b.circle({0, 0}, 140);
  b.circle({0, 0}, 95);
  b.circle({0, 0}, 57);
  for (int hole = 0; hole < 8; ++hole) {
    const double angle = pi / 8 + hole * pi / 4;
    b.circle({120 * std::cos(angle), 120 * std::sin(angle)}, 11);
  }
  b.style.layer = l.center;
  b.circle({0, 0}, 120);
  b.line({-170, 0, 0}, {170, 0, 0});
  b.line({0, -170, 0}, {0, 170, 0});

  // Section to the right: flange plate and hub, cut faces filled.
  b.style.layer = l.walls;
  const double x = 300;
  b.solid({{{x, 57}, {x + 24, 57}, {x, 140}, {x + 24, 140}}});
  b.solid({{{x, -140}, {x + 24, -140}, {x, -57}, {x + 24, -57}}});
  b.solid({{{x + 24, 57}, {x + 70, 57}, {x + 24, 78}, {x + 70, 66}}});
  b.solid({{{x + 24, -78}, {x + 70, -66}, {x + 24, -57}, {x + 70, -57}}});
  b.style.layer = l.hidden;
  b.line({x, 109, 0}, {x + 24, 109, 0});
  b.line({x, 131, 0}, {x + 24, 131, 0});
  b.line({x, -109, 0}, {x + 24, -109, 0});
  b.line({x, -131, 0}, {x + 24, -131, 0});
  b.style.layer = l.center;
  b.line({x - 20, 0, 0}, {x + 90, 0, 0});
  b.line({x - 20, 120, 0}, {x + 44, 120, 0});
  b.line({x - 20, -120, 0}, {x + 44, -120, 0});

  b.style.layer = l.text;
  const auto style = static_cast<std::uint8_t>(office.romans);
  centred_text(b, {0, -200}, 10, "PLAN", style);
  centred_text(b, {x + 35, -200}, 10, "SECTION B-B", style);
  b.text({150, 150}, 6, "8 HOLES %%c22 ON %%c240 P.C.D.");
  b.text({-170, -240}, 6, "FLANGE DN100 PN16 - MATERIAL S235JR");

  dimension(office, b, {-140, 0}, {140, 0}, -175, 7);
  dimension(office, b, {x, -140}, {x + 24, -140}, -30, 7);
  dimension(office, b, {x + 70, -57}, {x + 70, 57}, -30, 7);

  sheet_border(office, b, {-220, -300}, 700, 500);
  place_title_block(office, b, {470, -290}, 1.2, "FLANGE DETAIL DN100", number, "1:2");
  add_view(d, "SECTION", {x + 35, 0}, 200, 320);
  add_view(d, "PLAN", {0, 0}, 340, 340);
  fit_header_to_entities(d);
  return d;
}

Drawing site_sheet(std::string_view number) {
  Office office = new_office(1.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder model(d.entities);
  model.style.layer = l.border;
  model.polyline({{0, 0}, {120, 0}, {135, 80}, {20, 95}}, polyline_flag_closed, 0.5);
  model.style.layer = l.walls;
  model.polyline(rectangle(30, 20, 48, 30), polyline_flag_closed);
  model.polyline(rectangle(60, 40, 85, 55), polyline_flag_closed);
  model.style.layer = l.doors;
  for (int tree = 0; tree < 6; ++tree) model.circle({10.0 + tree * 18.0, 88.0 - tree * 1.5}, 3.0);
  model.style.layer = 0;
  model.line({-20, -10, 0}, {160, -10, 0});
  model.line({-20, -18, 0}, {160, -18, 0});
  model.style.layer = l.text;
  model.text({30, 32}, 2.5, "PUMP HOUSE");
  model.text({60, 57}, 2.5, "OFFICE");
  model.text({0, -15}, 3, "STATION ROAD");
  fit_header_to_entities(d);

  d.header.tile_mode = 0;
  d.header.paper_limits_max = {420, 297};
  d.header.paper_extents_min = {0, 0, 0};
  d.header.paper_extents_max = {420, 297, 0};
  d.header.view_center = {210, 148.5, 0};
  d.header.view_size = 297;
  EntityListBuilder paper(d.entities);
  paper.style.paper_space = true;
  paper.viewport(plan_viewport(1, {210, 148.5, 0}, 420, 297, {210, 148.5}, 297));
  paper.viewport(plan_viewport(2, {150, 170, 0}, 260, 220, {70, 40}, 130));
  Viewport detail = plan_viewport(3, {350, 200, 0}, 110, 110, {39, 25}, 30);
  detail.frozen_layers = {l.doors};
  paper.viewport(detail);
  sheet_border(office, paper, {10, 10}, 400, 277);
  paper.style.layer = l.text;
  paper.text({300, 130}, 4, "DETAIL: PUMP HOUSE");
  place_title_block(office, paper, {405, 15}, 1.0, "SITE PLAN", number, "1:500");
  add_view(d, "SHEET", {210, 148.5}, 420, 297);
  d.views.back().flags = view_flag_paper_space;
  return d;
}

}  // namespace

const std::vector<DemoDrawingInfo>& demo_drawings() {
  static const std::vector<DemoDrawingInfo> drawings = {
      {DemoDrawing::floor_plan, "FLOORPLN.DWG", "GROUND FLOOR PLAN"},
      {DemoDrawing::pump_house_section, "PUMPHSE.DWG", "PUMP HOUSE SECTION A-A"},
      {DemoDrawing::flange_detail, "FLANGE.DWG", "FLANGE DETAIL DN100"},
      {DemoDrawing::site_sheet, "SITEPLAN.DWG", "SITE PLAN"},
  };
  return drawings;
}

Drawing make_demo_drawing(DemoDrawing drawing, std::string_view drawing_number) {
  switch (drawing) {
    case DemoDrawing::floor_plan: return floor_plan(drawing_number);
    case DemoDrawing::pump_house_section: return pump_house_section(drawing_number);
    case DemoDrawing::flange_detail: return flange_detail(drawing_number);
    case DemoDrawing::site_sheet: return site_sheet(drawing_number);
  }
  return new_drawing();
}

bool write_demo_drawing(DemoDrawing drawing, const std::filesystem::path& path, std::string& error,
                        std::string_view drawing_number) {
  return write_drawing_file(make_demo_drawing(drawing, drawing_number), path, error);
}

}  // namespace tessary::dwg
