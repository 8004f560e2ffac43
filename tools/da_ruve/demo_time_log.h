#pragma once

// The demo office's time log (DIR/TESSARY.TIM): a few months of check-ins
// that add up, drawing by drawing, to the total times of its records, as the
// program would have logged them. The office shares one check-out entry, so
// no two sessions overlap.

#include <string>

#include "tools/da_ruve/demo_office.h"

namespace tessary::da_ruve {

// Writes the time log of the office built by build_demo_office from its
// drawing records; false with `error` set on a failure. `check_ins` is the
// number of rows written.
bool write_demo_time_log(const DemoOffice& office, int& check_ins, std::string& error);

}  // namespace tessary::da_ruve
