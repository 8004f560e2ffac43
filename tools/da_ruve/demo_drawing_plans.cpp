#include "tools/da_ruve/demo_drawing_plans.h"

#include <cmath>

#include "tools/da_ruve/demo_drawing_parts.h"
#include "view/display_module/dwg/drawing_builder.h"
#include "view/display_module/dwg/dwg_writer.h"

namespace tessary::dwg {
namespace {

using namespace demo;

// Symbols of a floor plan's services over its rooms: ceiling lights,
// radiators under the windows or socket outlets along the walls.
void services(Office& office, EntityListBuilder& b, DemoOverlay kind) {
  if (kind != DemoOverlay::lighting && kind != DemoOverlay::heating && kind != DemoOverlay::power) return;
  const EntityStyle saved = b.style;
  b.style.layer = office.layers.doors;
  b.style.colour = kind == DemoOverlay::lighting ? 2 : kind == DemoOverlay::heating ? 1 : 6;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 6; ++column) {
      const double x = 1500 + column * 3000.0;
      const double y = 1500 + row * (row == 2 ? 3100.0 : 2000.0);
      switch (kind) {
        case DemoOverlay::lighting:
          b.circle({x, y}, 250);
          b.line({x - 180, y - 180, 0}, {x + 180, y + 180, 0});
          b.line({x - 180, y + 180, 0}, {x + 180, y - 180, 0});
          break;
        case DemoOverlay::heating:
          if (row == 0 || row == 2) b.polyline(rectangle(x - 600, row == 0 ? 450 : 9250, x + 600, row == 0 ? 600 : 9400),
                                               polyline_flag_closed);
          break;
        case DemoOverlay::power:
          b.polyline(rectangle(x - 120, y - 80, x + 120, y + 80), polyline_flag_closed);
          b.line({x, y + 80, 0}, {x, y + 300, 0});
          break;
        default: break;
      }
    }
  }
  b.style.layer = office.layers.hidden;
  b.polyline({{300, 5000}, {17700, 5000}}, 0, 0);  // the circuit along the corridor
  b.style = saved;
}

Drawing floor_plan(const DemoSheet& sheet) {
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
  centred_text(b, {3000, 3000}, 350, label(sheet, 0, "OFFICE 1"), style);
  centred_text(b, {9075, 3000}, 350, label(sheet, 1, "OFFICE 2"), style);
  centred_text(b, {15075, 3000}, 350, label(sheet, 2, "MEETING"), style);
  centred_text(b, {9000, 8000}, 350, label(sheet, 3, "OPEN PLAN"), style);
  centred_text(b, {8950, -900}, 250, label(sheet, 4, "MAIN ENTRANCE"), style);
  services(office, b, sheet.overlay);
  b.style.layer = l.notes;
  b.text({0, 11500}, 250, "ALL DIMENSIONS IN MILLIMETRES");

  dimension(office, b, {0, 10000}, {18000, 10000}, 1200, 250);
  dimension(office, b, {0, 0}, {0, 10000}, 1200, 250);
  dimension(office, b, {0, 0}, {6000, 0}, -1800, 250);

  sheet_border(office, b, {-4000, -7000}, 42000 * 0.62, 29700 * 0.7);
  place_title_block(office, b, {-4000 + 42000 * 0.62 - 300, -6700}, 40.0, sheet, "GROUND FLOOR PLAN", "1:100");
  // The site plan as an external reference, with the layer it brings.
  const std::int16_t site = add_block(d, "SITEPLAN", {}, block_flag_external_reference);
  d.blocks[static_cast<std::size_t>(site)].xref_path = "SITEPLAN.DWG";
  add_layer(d, "SITEPLAN|WALLS", 7, 0, table_flag_xref_dependent | table_flag_xref_resolved);
  add_view(d, "ENTRY", {8500, 0}, 6000, 4500);
  add_view(d, "OFFICES", {6000, 3000}, 13000, 7000);
  fit_header_to_entities(d);
  return d;
}

Drawing pump_house_section(const DemoSheet& sheet) {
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
  centred_text(b, {2500, -700}, 180, label(sheet, 0, "PUMP P-1"), style);
  centred_text(b, {6500, -700}, 180, label(sheet, 1, "PUMP P-2"), style);
  b.text({12700, -1300}, 150, label(sheet, 2, "DN200 RISING MAIN TO RESERVOIR"));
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
  place_title_block(office, b, {16700, -4700}, 20.0, sheet, "PUMP HOUSE SECTION A-A", "1:50");
  add_view(d, "PUMPS", {4500, 1500}, 7000, 4000);
  fit_header_to_entities(d);
  return d;
}

Drawing flange_detail(const DemoSheet& sheet) {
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
  b.text({-170, -240}, 6, label(sheet, 0, "FLANGE DN100 PN16 - MATERIAL S235JR"));

  dimension(office, b, {-140, 0}, {140, 0}, -175, 7);
  dimension(office, b, {x, -140}, {x + 24, -140}, -30, 7);
  dimension(office, b, {x + 70, -57}, {x + 70, 57}, -30, 7);

  sheet_border(office, b, {-220, -300}, 700, 500);
  place_title_block(office, b, {470, -290}, 1.2, sheet, "FLANGE DETAIL DN100", "1:2");
  add_view(d, "SECTION", {x + 35, 0}, 200, 320);
  add_view(d, "PLAN", {0, 0}, 340, 340);
  fit_header_to_entities(d);
  return d;
}

Drawing site_sheet(const DemoSheet& sheet) {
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
  model.text({30, 32}, 2.5, label(sheet, 0, "PUMP HOUSE"));
  model.text({60, 57}, 2.5, label(sheet, 1, "OFFICE"));
  model.text({0, -15}, 3, label(sheet, 2, "STATION ROAD"));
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
  paper.text({300, 130}, 4, "DETAIL: " + label(sheet, 0, "PUMP HOUSE"));
  place_title_block(office, paper, {405, 15}, 1.0, sheet, "SITE PLAN", "1:500");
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
      {DemoDrawing::bridge_arrangement, "BRIDGEGA.DWG", "FOOTBRIDGE GENERAL ARRANGEMENT"},
      {DemoDrawing::bridge_deck_section, "DECKSECT.DWG", "DECK CROSS SECTION"},
      {DemoDrawing::abutment, "ABUTMENT.DWG", "ABUTMENT SECTION"},
      {DemoDrawing::pump_hall_plan, "PUMPHALL.DWG", "PUMP HALL GENERAL ARRANGEMENT"},
      {DemoDrawing::pipeline_layout, "PIPELINE.DWG", "PIPELINE LAYOUT"},
      {DemoDrawing::single_line_diagram, "SINGLINE.DWG", "SINGLE LINE DIAGRAM"},
      {DemoDrawing::building_elevation, "ELEVATN.DWG", "ELEVATIONS"},
      {DemoDrawing::structural_grid, "STEELGRD.DWG", "FOUNDATIONS AND PORTAL FRAMES"},
  };
  return drawings;
}

Drawing make_demo_drawing(DemoDrawing drawing, const DemoSheet& sheet) {
  switch (drawing) {
    case DemoDrawing::floor_plan: return floor_plan(sheet);
    case DemoDrawing::pump_house_section: return pump_house_section(sheet);
    case DemoDrawing::flange_detail: return flange_detail(sheet);
    case DemoDrawing::site_sheet: return site_sheet(sheet);
    case DemoDrawing::bridge_arrangement: return bridge_arrangement(sheet);
    case DemoDrawing::bridge_deck_section: return bridge_deck_section(sheet);
    case DemoDrawing::abutment: return abutment(sheet);
    case DemoDrawing::pump_hall_plan: return pump_hall_plan(sheet);
    case DemoDrawing::pipeline_layout: return pipeline_layout(sheet);
    case DemoDrawing::single_line_diagram: return single_line_diagram(sheet);
    case DemoDrawing::building_elevation: return building_elevation(sheet);
    case DemoDrawing::structural_grid: return structural_grid(sheet);
  }
  return new_drawing();
}

Drawing make_demo_drawing(DemoDrawing drawing, std::string_view drawing_number) {
  DemoSheet sheet;
  sheet.number = std::string(drawing_number);
  return make_demo_drawing(drawing, sheet);
}

bool write_demo_drawing(DemoDrawing drawing, const std::filesystem::path& path, std::string& error,
                        const DemoSheet& sheet) {
  return write_drawing_file(make_demo_drawing(drawing, sheet), path, error);
}

bool write_demo_drawing(DemoDrawing drawing, const std::filesystem::path& path, std::string& error,
                        std::string_view drawing_number) {
  return write_drawing_file(make_demo_drawing(drawing, drawing_number), path, error);
}

}  // namespace tessary::dwg
