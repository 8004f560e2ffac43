// What the demo drawings are made of: the office's layers, linetypes and
// title block, the sheet border, dimensions and texts, and the drawing
// kinds of each room (buildings, bridges, plant), which
// demo_drawing_plans.cpp chooses between.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/da_ruve/demo_sheet.h"
#include "view/display_module/dwg/drawing_builder.h"

namespace tessary::dwg::demo {

inline constexpr double pi = 3.14159265358979323846;

struct Layers {
  std::int16_t walls = 0, doors = 0, windows = 0, dims = 0, text = 0, hidden = 0, center = 0, border = 0,
               furniture = 0, notes = 0, defpoints = 0;
};

// A drawing being made, with the office's tables in place.
struct Office {
  Drawing drawing = new_drawing();
  Layers layers;
  std::int16_t title_block = 0;
  std::int16_t romans = 0;
  std::uint8_t text_style() const { return static_cast<std::uint8_t>(romans); }
};

// The office's layers, linetypes, text style and the title block "TITLE",
// 180 x 40 units with its base at the lower right corner; its attributes
// DWGNO, TITLE, DRAWN, REV, DATE, SCALE and PROJECT.
Office new_office(double linetype_scale);

// Inserts the title block at `corner` (the sheet's lower right corner),
// `scale` drawing units per sheet millimetre, its attributes from `sheet`.
void place_title_block(Office& office, EntityListBuilder& b, Point2 corner, double scale, const DemoSheet& sheet,
                       std::string_view default_title, const std::string& scale_text);
// A closed border from `lower_left`, `width` x `height`, on the border layer.
void sheet_border(Office& office, EntityListBuilder& b, Point2 lower_left, double width, double height);
// A sheet border round `left`..`right` x `bottom`..`top` with the title
// block in its lower right corner, scaled to the sheet's width.
void framed_sheet(Office& office, EntityListBuilder& b, double left, double bottom, double right, double top,
                  const DemoSheet& sheet, std::string_view default_title, const std::string& scale_text);
// An aligned dimension from `a` to `c`, its line `offset` to the left of
// a -> c, drawn as AutoCAD does: an anonymous block with the picture.
void dimension(Office& office, EntityListBuilder& b, Point2 a, Point2 c, double offset, double text_height);
void centred_text(EntityListBuilder& b, Point2 at, double height, const std::string& value, std::uint8_t style);
std::vector<Point2> rectangle(double x0, double y0, double x1, double y1);
// The sheet's label `index`, or `fallback` when it has none.
std::string label(const DemoSheet& sheet, std::size_t index, const char* fallback);

// Bridges (demo_bridge_plans.cpp).
Drawing bridge_arrangement(const DemoSheet& sheet);
Drawing bridge_deck_section(const DemoSheet& sheet);
Drawing abutment(const DemoSheet& sheet);
// Plant (demo_plant_plans.cpp).
Drawing pump_hall_plan(const DemoSheet& sheet);
Drawing pipeline_layout(const DemoSheet& sheet);
Drawing single_line_diagram(const DemoSheet& sheet);
// Buildings (demo_building_plans.cpp).
Drawing building_elevation(const DemoSheet& sheet);
Drawing structural_grid(const DemoSheet& sheet);

}  // namespace tessary::dwg::demo
