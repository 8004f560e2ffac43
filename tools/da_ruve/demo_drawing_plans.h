// The drawings of the demonstration office: real-looking engineering
// drawings made in code and saved as AC1009 files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/da_ruve/demo_sheet.h"
#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

enum class DemoDrawing {
  floor_plan,           // a floor of a building: rooms, doors and windows as blocks, dimensions
  pump_house_section,   // section through a pump house: walls, pumps, pipes, hidden buried pipe
  flange_detail,        // a pipe flange in plan and section, with centre lines and dimensions
  site_sheet,           // a site plan on a paper-space sheet (TILEMODE 0) with two viewports
  bridge_arrangement,   // a footbridge span in elevation and plan, abutments at both ends
  bridge_deck_section,  // a cross section of the deck: slab, beams, parapets
  abutment,             // an abutment in section: footing, wall, bearing shelf, reinforcement
  pump_hall_plan,       // a pump hall in plan: pumps, headers, crane rails
  pipeline_layout,      // a pipe run in plan with chainages and chambers
  single_line_diagram,  // an electrical supply as a single line diagram
  building_elevation,   // the elevations of a building: cladding, doors, windows
  structural_grid,      // a column grid with foundations and a portal frame
};

struct DemoDrawingInfo {
  DemoDrawing drawing;
  std::string_view file_name;  // a DOS 8.3 name, e.g. "FLOORPLN.DWG"
  std::string_view title;      // what the title block says by default
};

// All demo drawings, in a fixed order.
const std::vector<DemoDrawingInfo>& demo_drawings();

// Every demo drawing carries the title block "TITLE" (attributes DWGNO,
// TITLE, DRAWN, REV, DATE, SCALE, PROJECT), the layers 0, WALLS, DOORS,
// DIMS, TEXT, HIDDEN, CENTER and BORDER, and the named views of its kind.
Drawing make_demo_drawing(DemoDrawing drawing, const DemoSheet& sheet);
Drawing make_demo_drawing(DemoDrawing drawing, std::string_view drawing_number = "A-100");

// Writes one demo drawing to `path`; false with `error` set on failure.
bool write_demo_drawing(DemoDrawing drawing, const std::filesystem::path& path, std::string& error,
                        const DemoSheet& sheet);
bool write_demo_drawing(DemoDrawing drawing, const std::filesystem::path& path, std::string& error,
                        std::string_view drawing_number = "A-100");

}  // namespace tessary::dwg
