// The demo office's plant drawings: a pump hall in plan, a pipe run with
// its chambers and an electrical single line diagram.
#include <cmath>
#include <string>

#include "tools/da_ruve/demo_drawing_parts.h"

namespace tessary::dwg::demo {

Drawing pump_hall_plan(const DemoSheet& sheet) {
  Office office = new_office(100.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  const std::int16_t pump = add_block(d, "PUMPPLAN");
  {
    EntityListBuilder p(d.blocks[static_cast<std::size_t>(pump)].entities);
    p.polyline(rectangle(-700, -500, 700, 500), polyline_flag_closed);  // plinth
    p.circle({0, 0}, 450);
    p.polyline(rectangle(450, -300, 1500, 300), polyline_flag_closed);  // motor
  }
  EntityListBuilder b(d.entities);
  b.style.layer = l.walls;
  b.polyline(rectangle(0, 0, 15000, 9000), polyline_flag_closed);
  b.polyline(rectangle(250, 250, 14750, 8750), polyline_flag_closed);
  b.style.layer = l.doors;
  b.line({6000, 0, 0}, {9000, 0, 0});  // the roller shutter
  const std::uint8_t style = office.text_style();
  for (int i = 0; i < 3; ++i) {
    const double x = 3000 + i * 4500.0;
    Insert placed;
    placed.block = pump;
    placed.insertion = {x, 4500};
    b.style.layer = l.walls;
    b.insert(placed);
    b.style.layer = l.doors;
    b.style.colour = 3;
    b.polyline({{x, 2000}, {x, 4050}}, 0, 150);  // suction branch
    b.polyline({{x, 4950}, {x, 7000}}, 0, 120);  // delivery branch
    b.style.colour = colour_by_layer;
    b.style.layer = l.text;
    centred_text(b, {x, 3300}, 200, "P-" + std::to_string(i + 1), style);
  }
  b.style.layer = l.doors;
  b.style.colour = 3;
  b.polyline({{1000, 2000}, {14000, 2000}}, 0, 250);  // suction header
  b.polyline({{2000, 7000}, {15000, 7000}, {17000, 7000}}, 0, 200);
  b.style.colour = colour_by_layer;
  b.style.layer = l.hidden;
  b.line({500, 1000, 0}, {14500, 1000, 0});  // crane rails
  b.line({500, 8000, 0}, {14500, 8000, 0});
  if (sheet.overlay == DemoOverlay::motor_control) {
    // The motor control centre along the north wall and its cable routes.
    b.style.layer = l.border;
    for (int panel = 0; panel < 6; ++panel) {
      b.polyline(rectangle(1000 + panel * 800.0, 8150, 1750 + panel * 800.0, 8700), polyline_flag_closed);
    }
    b.style.layer = l.hidden;
    for (int i = 0; i < 3; ++i) b.polyline({{1400 + i * 800.0, 8150}, {1400 + i * 800.0, 6000}, {3000 + i * 4500.0, 5000}});
  }
  b.style.layer = l.text;
  centred_text(b, {7500, 9500}, 300, label(sheet, 0, "PUMP HALL"), style);
  b.text({15200, 7200}, 200, label(sheet, 1, "DN300 TO RISING MAIN"));
  b.text({1000, 1200}, 150, "CRANE RAIL, 5 t SWL");
  dimension(office, b, {0, 0}, {15000, 0}, -1200, 200);
  dimension(office, b, {0, 0}, {0, 9000}, 1200, 200);
  add_view(d, "PUMPS", {7500, 4500}, 12000, 4000);
  framed_sheet(office, b, -1500, -1500, 18500, 10500, sheet, "PUMP HALL GENERAL ARRANGEMENT", "1:50");
  fit_header_to_entities(d);
  return d;
}

Drawing pipeline_layout(const DemoSheet& sheet) {
  Office office = new_office(500.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder b(d.entities);
  const std::vector<Point2> route = {{0, 0}, {60000, 8000}, {120000, 6000}, {170000, 40000}, {230000, 45000}};
  b.style.layer = l.doors;
  b.style.colour = 3;
  b.polyline(route, 0, 600);
  b.style.colour = colour_by_layer;
  b.style.layer = 0;
  b.polyline({{-10000, -15000}, {90000, -12000}, {180000, 15000}, {240000, 20000}});  // the road
  const std::uint8_t style = office.text_style();
  double chainage = 0;
  for (std::size_t i = 0; i < route.size(); ++i) {
    const Point2 p = route[i];
    if (i > 0) chainage += std::hypot(p.x - route[i - 1].x, p.y - route[i - 1].y);
    b.style.layer = l.walls;
    b.circle(p, 1500);  // a chamber at each bend
    b.style.layer = l.text;
    char text[32];
    std::snprintf(text, sizeof text, "CH %d+%03d", static_cast<int>(chainage / 1e6),
                  static_cast<int>(std::fmod(chainage / 1000, 1000)));
    b.text({p.x + 2000, p.y - 4000}, 1500, sheet.overlay != DemoOverlay::manholes ? text : "MH" + std::to_string(i + 1));
  }
  b.style.layer = l.walls;
  b.polyline(rectangle(-12000, -6000, -2000, 6000), polyline_flag_closed);
  b.polyline(rectangle(232000, 38000, 252000, 52000), polyline_flag_closed);
  b.style.layer = l.text;
  centred_text(b, {-7000, 7500}, 2000, label(sheet, 0, "PUMP HALL"), style);
  centred_text(b, {242000, 54000}, 2000, label(sheet, 1, "RESERVOIR"), style);
  b.text({70000, -10000}, 2000, label(sheet, 2, "RIVERSIDE ROAD"));
  b.text({60000, 12000}, 1500, label(sheet, 3, "DN300 DUCTILE IRON, 1.2 m COVER"));
  add_view(d, "START", {0, 0}, 40000, 30000);
  framed_sheet(office, b, -15000, -18000, 255000, 58000, sheet, "PIPELINE LAYOUT", "1:500");
  fit_header_to_entities(d);
  return d;
}

Drawing single_line_diagram(const DemoSheet& sheet) {
  Office office = new_office(1.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder b(d.entities);
  const std::uint8_t style = office.text_style();
  // Incoming supply, transformer, main busbar, feeders; the standby
  // generator through its changeover.
  b.style.layer = l.walls;
  b.line({60, 200, 0}, {60, 170, 0});
  b.circle({60, 160}, 10);
  b.circle({60, 146}, 10);
  b.line({60, 136, 0}, {60, 120, 0});
  b.polyline(rectangle(55, 110, 65, 120), polyline_flag_closed);  // main breaker
  b.polyline({{10, 100}, {190, 100}}, 0, 1.5);                     // busbar
  b.line({60, 110, 0}, {60, 100, 0});
  for (int feeder = 0; feeder < 5; ++feeder) {
    const double x = 25 + feeder * 30.0;
    b.line({x, 100, 0}, {x, 90, 0});
    b.polyline(rectangle(x - 4, 82, x + 4, 90), polyline_flag_closed);
    b.line({x, 82, 0}, {x, 60, 0});
    b.circle({x, 54}, 6);
    b.style.layer = l.text;
    centred_text(b, {x, 40}, 3, feeder < 3 ? "PUMP P-" + std::to_string(feeder + 1) : feeder == 3 ? "CRANE" : "LIGHTING",
                 style);
    b.style.layer = l.walls;
  }
  b.style.layer = l.hidden;
  b.polyline({{160, 150}, {160, 110}, {175, 100}});
  b.style.layer = l.walls;
  b.circle({160, 160}, 10);
  b.style.layer = l.text;
  centred_text(b, {160, 157}, 6, "G", style);
  centred_text(b, {60, 205}, 4, label(sheet, 0, "11 kV SUPPLY"), style);
  b.text({75, 150}, 3, "TRANSFORMER 11/0.4 kV 500 kVA");
  b.text({172, 160}, 3, label(sheet, 1, "STANDBY GENERATOR 400 kVA"));
  b.text({12, 103}, 3, "400 V BUSBAR");
  add_view(d, "FEEDERS", {100, 70}, 200, 80);
  framed_sheet(office, b, 0, 30, 230, 215, sheet, "SINGLE LINE DIAGRAM", "NTS");
  fit_header_to_entities(d);
  return d;
}

}  // namespace tessary::dwg::demo
