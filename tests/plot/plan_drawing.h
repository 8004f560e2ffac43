// A plan for the tests that compare plots with pictures: a border, rooms,
// round columns, an arc, a text and a solid in six colours, and the view
// "SHEET" round the border with a margin, in paper A's proportions.
#pragma once

#include "view/display_module/dwg/drawing_builder.h"

namespace tessary::plot::testing {

inline dwg::Drawing plan_drawing() {
  dwg::Drawing d = dwg::new_drawing();
  dwg::EntityListBuilder b(d.entities);
  b.style.colour = 7;
  b.polyline({{0, 0}, {1312.5, 0}, {1312.5, 1000}, {0, 1000}}, dwg::polyline_flag_closed);
  b.style.colour = 1;
  b.polyline({{100, 100}, {700, 100}, {700, 600}, {100, 600}}, dwg::polyline_flag_closed);
  b.line({400, 100, 0}, {400, 600, 0});
  b.style.colour = 2;
  for (int i = 0; i < 5; ++i) b.circle({850.0 + 90 * i, 800}, 30);
  b.style.colour = 3;
  b.arc({1000, 300}, 200, 0.0, 2.5);
  b.style.colour = 4;
  b.text({120, 700}, 60, "PUMP HOUSE");
  b.style.colour = 5;
  b.solid({{{800, 100}, {950, 100}, {800, 200}, {950, 200}}});
  b.style.colour = 6;
  b.line({0, 1000, 0}, {1312.5, 0, 0});
  dwg::add_view(d, "SHEET", {656.25, 500}, 1365, 1040);
  dwg::fit_header_to_entities(d);
  return d;
}

}  // namespace tessary::plot::testing
