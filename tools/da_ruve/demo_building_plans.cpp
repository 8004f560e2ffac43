// The demo office's building drawings besides the floor plan: elevations
// and the structural grid with its foundations and a portal frame.
#include <string>

#include "tools/da_ruve/demo_drawing_parts.h"

namespace tessary::dwg::demo {

Drawing building_elevation(const DemoSheet& sheet) {
  Office office = new_office(100.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder b(d.entities);
  const std::uint8_t style = office.text_style();
  const double width = 36000;
  for (int side = 0; side < 2; ++side) {
    const double y = side * -14000.0;
    b.style.layer = l.walls;
    b.polyline({{0, y}, {width, y}, {width, y + 7000}, {width / 2, y + 9000}, {0, y + 7000}}, polyline_flag_closed);
    b.style.layer = l.doors;
    for (int bay = 0; bay < 3; ++bay) {
      const double x = 3000 + bay * 6000.0 + side * 12000.0;
      b.polyline(rectangle(x, y, x + 4500, y + 5000), polyline_flag_closed);  // roller shutters
      for (double slat = y + 500; slat < y + 5000; slat += 500) b.line({x, slat, 0}, {x + 4500, slat, 0});
    }
    b.style.layer = l.windows;
    for (double x = 1000; x < width - 1500; x += 3000) {
      b.polyline(rectangle(x, y + 5600, x + 1800, y + 6600), polyline_flag_closed);
    }
    b.style.layer = 0;
    b.line({-2000, y, 0}, {width + 2000, y, 0});
    b.style.layer = l.text;
    centred_text(b, {width / 2, y - 1500}, 500, side == 0 ? label(sheet, 0, "NORTH ELEVATION") : label(sheet, 1, "SOUTH ELEVATION"),
                 style);
  }
  b.style.layer = l.text;
  b.text({width + 500, 7200}, 300, label(sheet, 2, "CLADDING: PROFILED STEEL, GOOSEWING GREY"));
  dimension(office, b, {0, 0}, {width, 0}, -2500, 300);
  dimension(office, b, {width, 0}, {width, 7000}, -1500, 300);
  add_view(d, "NORTH", {width / 2, 4500}, width + 4000, 11000);
  framed_sheet(office, b, -2000, -17000, width + 14000, 10000, sheet, "ELEVATIONS", "1:100");
  fit_header_to_entities(d);
  return d;
}

Drawing structural_grid(const DemoSheet& sheet) {
  Office office = new_office(200.0);
  Drawing& d = office.drawing;
  const Layers& l = office.layers;
  EntityListBuilder b(d.entities);
  const std::uint8_t style = office.text_style();
  constexpr int columns = 9;
  const double pitch = 6000, depth = 24000;
  // The grid: lines 1 to 9 across, A to C along, a pad at each crossing.
  for (int i = 0; i < columns; ++i) {
    const double x = i * pitch;
    b.style.layer = l.center;
    b.line({x, -2000, 0}, {x, depth + 2000, 0});
    b.style.layer = l.text;
    b.style.layer = l.walls;
    b.circle({x, depth + 3000}, 800);
    b.style.layer = l.text;
    centred_text(b, {x, depth + 2800}, 500, std::to_string(i + 1), style);
    for (int row = 0; row < 3; ++row) {
      const double y = row * depth / 2;
      if (row == 1 && i != 0 && i != columns - 1) continue;
      b.style.layer = l.walls;
      b.polyline(rectangle(x - 900, y - 900, x + 900, y + 900), polyline_flag_closed);
      b.solid({{{x - 200, y - 100}, {x + 200, y - 100}, {x - 200, y + 100}, {x + 200, y + 100}}});
    }
  }
  for (int row = 0; row < 3; ++row) {
    const double y = row * depth / 2;
    b.style.layer = l.center;
    b.line({-2000, y, 0}, {(columns - 1) * pitch + 2000, y, 0});
    b.style.layer = l.text;
    centred_text(b, {-3000, y - 250}, 500, std::string(1, static_cast<char>('A' + row)), style);
  }
  // A portal frame in elevation above the grid: columns, rafters, haunches.
  const double frame_y = depth + 8000;
  b.style.layer = l.walls;
  b.polyline({{0, frame_y}, {0, frame_y + 7000}, {depth / 2, frame_y + 9000}, {depth, frame_y + 7000}, {depth, frame_y}}, 0,
             300);
  b.polyline({{0, frame_y + 6200}, {1800, frame_y + 7300}});
  b.polyline({{depth, frame_y + 6200}, {depth - 1800, frame_y + 7300}});
  b.style.layer = l.hidden;
  b.line({0, frame_y, 0}, {depth, frame_y, 0});
  b.style.layer = l.text;
  centred_text(b, {depth / 2, frame_y - 1500}, 500, label(sheet, 0, "TYPICAL PORTAL FRAME, GRID 2 TO 8"), style);
  b.text({(columns - 1) * pitch + 3000, depth / 2}, 400, label(sheet, 1, "PADS 1800 x 1800 x 900 DEEP"));
  b.text({(columns - 1) * pitch + 3000, depth / 2 - 800}, 400, "INSPECTION PITS 1-4 TO DETAIL");
  dimension(office, b, {0, 0}, {pitch, 0}, -2500, 400);
  dimension(office, b, {0, 0}, {0, depth}, 3500, 400);
  add_view(d, "FRAME", {depth / 2, frame_y + 4500}, depth + 4000, 11000);
  framed_sheet(office, b, -4500, -3500, (columns - 1) * pitch + 14000, frame_y + 10000, sheet, "FOUNDATIONS AND PORTAL FRAMES",
        "1:200");
  fit_header_to_entities(d);
  return d;
}

}  // namespace tessary::dwg::demo
