#pragma once

#include "tools/da_ruve/demo_office.h"

namespace tessary::da_ruve {

// Writes the DWG files (and later their Fast View files) of the demo
// drawings into their directories. Does nothing yet: the demo office holds
// the records only until the drawing writer arrives.
void write_demo_drawings(const DemoOffice& office);

}  // namespace tessary::da_ruve
