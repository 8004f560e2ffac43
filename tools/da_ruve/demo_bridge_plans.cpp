// The demo office's bridge drawings: a footbridge span in elevation and
// plan, its deck in cross section and an abutment in section.
#include <cmath>

#include "tools/da_ruve/demo_drawing_parts.h"

namespace tessary::dwg::demo {

Drawing bridge_arrangement(const DemoSheet& sheet) {
  Office office = new_office(100.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder b(d.entities);
  const double span = 24000;

  // Elevation: deck, abutments, parapet posts, river bed and water level.
  b.style.layer = l.walls;
  b.polyline(rectangle(0, 0, span, 1200), polyline_flag_closed);
  b.polyline({{-2500, 1200}, {0, 1200}, {0, -6000}, {-2500, -6000}}, polyline_flag_closed);
  b.polyline({{span, 1200}, {span + 2500, 1200}, {span + 2500, -6000}, {span, -6000}}, polyline_flag_closed);
  b.style.layer = l.doors;
  b.line({-2500, 2600, 0}, {span + 2500, 2600, 0});
  for (double x = -2000; x <= span + 2000; x += 2000) b.line({x, 1200, 0}, {x, 2600, 0});
  b.style.layer = 0;
  b.polyline({{-9000, -1000}, {-2500, -1500}, {3000, -5200}, {21000, -5200}, {span + 2500, -1500}, {span + 9000, -1000}});
  b.style.layer = l.hidden;
  b.line({2000, -3500, 0}, {22000, -3500, 0});
  b.style.layer = l.center;
  b.line({span / 2, -6500, 0}, {span / 2, 3500, 0});

  // Plan below the elevation: the deck between its parapets.
  const double plan_y = -16000;
  b.style.layer = l.walls;
  b.polyline(rectangle(-2500, plan_y, span + 2500, plan_y + 3500), polyline_flag_closed);
  b.style.layer = l.doors;
  b.line({-2500, plan_y + 200, 0}, {span + 2500, plan_y + 200, 0});
  b.line({-2500, plan_y + 3300, 0}, {span + 2500, plan_y + 3300, 0});
  b.style.layer = l.center;
  b.line({-4000, plan_y + 1750, 0}, {span + 4000, plan_y + 1750, 0});

  if (sheet.overlay == DemoOverlay::crane) {
    // Temporary works: the mobile crane lifting the span into place.
    b.style.layer = l.hidden;
    b.polyline(rectangle(span + 6000, -1500, span + 14000, 500), polyline_flag_closed);
    b.circle({span + 7500, -1500}, 600);
    b.circle({span + 12500, -1500}, 600);
    b.line({span + 9000, 500, 0}, {span / 2, 9000, 0});
    b.line({span / 2, 9000, 0}, {span / 2, 2600, 0});
  }

  b.style.layer = l.text;
  const std::uint8_t style = office.text_style();
  centred_text(b, {span / 2, -8000}, 400, "ELEVATION", style);
  centred_text(b, {span / 2, plan_y - 1500}, 400, "PLAN", style);
  centred_text(b, {-1250, -7000}, 300, label(sheet, 0, "ABUTMENT A"), style);
  centred_text(b, {span + 1250, -7000}, 300, label(sheet, 1, "ABUTMENT B"), style);
  centred_text(b, {span / 2, -4800}, 300, label(sheet, 2, "RIVER"), style);
  b.text({-9000, 3500}, 300, label(sheet, 3, "MILL LANE"));
  dimension(office, b, {0, 1200}, {span, 1200}, 2200, 300);
  dimension(office, b, {-2500, plan_y}, {-2500, plan_y + 3500}, 1200, 300);
  add_view(d, "SPAN", {span / 2, -2000}, span + 8000, 12000);
  framed_sheet(office, b, -9000, plan_y - 2500, span + (sheet.overlay == DemoOverlay::crane ? 15000 : 9000), 9500, sheet,
        "FOOTBRIDGE GENERAL ARRANGEMENT", "1:100");
  fit_header_to_entities(d);
  return d;
}

Drawing bridge_deck_section(const DemoSheet& sheet) {
  Office office = new_office(10.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder b(d.entities);
  // The deck slab 3500 wide and 250 thick on three beams, parapets at its edges.
  b.style.layer = l.walls;
  b.polyline(rectangle(-1750, 0, 1750, 250), polyline_flag_closed);
  for (double x : {-1300.0, 0.0, 1300.0}) {
    b.polyline({{x - 150, 0}, {x + 150, 0}, {x + 150, -700}, {x + 250, -800}, {x - 250, -800}, {x - 150, -700}},
               polyline_flag_closed);
  }
  b.style.layer = l.doors;
  for (double side : {-1.0, 1.0}) {
    const double x = side * 1700;
    b.polyline({{x, 250}, {x, 1650}}, 0, 60);
    b.line({x - 80, 1650, 0}, {x + 80, 1650, 0});
    for (double y : {700.0, 1150.0}) b.line({x, y, 0}, {x - side * 120, y, 0});
  }
  b.style.layer = l.hidden;
  b.line({-1650, 120, 0}, {1650, 120, 0});  // reinforcement
  b.line({-1650, 60, 0}, {1650, 60, 0});
  b.style.layer = l.center;
  b.line({0, -1100, 0}, {0, 2000, 0});
  b.style.layer = l.text;
  const std::uint8_t style = office.text_style();
  centred_text(b, {0, -1300}, 80, label(sheet, 0, "SECTION AT MIDSPAN"), style);
  b.text({-1700, 1750}, 50, label(sheet, 1, "PARAPET 1400 HIGH, GALVANISED"));
  b.text({300, 300}, 40, "FALL 2.5% TO EDGE");
  dimension(office, b, {-1750, 250}, {1750, 250}, 300, 60);
  dimension(office, b, {1750, -800}, {1750, 250}, -400, 60);
  add_view(d, "PARAPET", {1700, 950}, 800, 1600);
  framed_sheet(office, b, -2200, -1500, 2200, 2100, sheet, "DECK CROSS SECTION", "1:20");
  fit_header_to_entities(d);
  return d;
}

Drawing abutment(const DemoSheet& sheet) {
  Office office = new_office(25.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder b(d.entities);
  // Footing, wall and bearing shelf in section; backfill behind the wall.
  b.style.layer = l.walls;
  b.polyline(rectangle(0, 0, 6000, 900), polyline_flag_closed);
  b.polyline({{2000, 900}, {3400, 900}, {3400, 5600}, {4000, 5600}, {4000, 6400}, {2600, 6400}, {2600, 5200},
              {2000, 5200}},
             polyline_flag_closed);
  b.style.layer = l.doors;
  b.polyline(rectangle(2100, 5200, 2500, 5350), polyline_flag_closed);  // bearing
  b.polyline({{1000, 5350}, {2800, 5350}}, 0, 40);                       // deck end
  b.style.layer = l.hidden;
  b.line({100, 100, 0}, {5900, 100, 0});
  b.line({100, 800, 0}, {5900, 800, 0});
  for (double x : {2100.0, 3300.0}) b.line({x, 150, 0}, {x, 5100, 0});
  b.style.layer = 0;
  b.polyline({{3400, 5800}, {9000, 6200}});
  b.line({-1500, 1800, 0}, {2000, 1800, 0});
  b.style.layer = l.center;
  b.line({2300, 4600, 0}, {2300, 6000, 0});
  b.style.layer = l.text;
  const std::uint8_t style = office.text_style();
  centred_text(b, {3000, -700}, 180, label(sheet, 0, "ABUTMENT A - SECTION"), style);
  b.text({4200, 6600}, 120, "BACKFILL, CLASS 6N");
  b.text({400, 5500}, 120, label(sheet, 1, "ELASTOMERIC BEARING 400 x 150"));
  b.text({-1500, 1900}, 120, "GROUND LEVEL");
  dimension(office, b, {0, 0}, {6000, 0}, -500, 120);
  dimension(office, b, {6000, 0}, {6000, 900}, -600, 120);
  dimension(office, b, {3400, 900}, {3400, 5600}, -1400, 120);
  add_view(d, "BEARING", {2300, 5300}, 1500, 1000);
  framed_sheet(office, b, -1500, -1000, 9000, 7000, sheet, "ABUTMENT SECTION", "1:50");
  fit_header_to_entities(d);
  return d;
}

}  // namespace tessary::dwg::demo
