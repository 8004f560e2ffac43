// What one demo sheet says and shows beside its drawing kind.
#pragma once

#include <string>
#include <vector>

namespace tessary::dwg {

// What a drawing shows besides its own parts: a floor plan's services
// (lights, radiators, sockets), the crane of a bridge's temporary works, a
// pump hall's motor control centre, a pipe run's manholes.
enum class DemoOverlay { none, lighting, heating, power, crane, motor_control, manholes };

// What one sheet says: the title block's attributes (DWGNO, TITLE, DRAWN,
// REV, DATE, PROJECT; SCALE is the kind's) and the names the drawing
// gives its parts (rooms, buildings, roads), in the kind's own order.
struct DemoSheet {
  std::string number = "A-100";
  std::string title;  // empty: the kind's own title
  std::string drawn = "J. HARDING";
  std::string revision = "A";
  std::string date = "1993-12-22";
  std::string project = "DEMO";
  std::vector<std::string> labels;  // empty or short: the kind's own names
  DemoOverlay overlay = DemoOverlay::none;
};

}  // namespace tessary::dwg
