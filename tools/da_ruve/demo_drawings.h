#pragma once

#include <string>

#include "tools/da_ruve/demo_drawing_plans.h"
#include "tools/da_ruve/demo_office.h"

namespace tessary::da_ruve {

// What the title block of `record`'s drawing says: DWGNO its drawing name,
// TITLE its description, DRAWN its designer, REV its revision, DATE its due
// date, PROJECT its project.
dwg::DemoSheet demo_sheet(const DemoDrawing& record);

// Writes a real DWG file for every demo record, named after its drawing
// (BR-001.DWG) in its project's directory, so that the drawing windows and
// `dwg-info` have something to show. Each record's drawing is of what the
// record describes (the footbridge's drawings show the bridge, the pump
// station's its pumps), its title block filled from the record. False with
// `error` set when a file cannot be written.
bool write_demo_drawings(const DemoOffice& office, std::string& error);

}  // namespace tessary::da_ruve
