#include "tools/da_ruve/demo_drawings.h"

namespace tessary::da_ruve {

void write_demo_drawings(const DemoOffice& office) { static_cast<void>(office); }

}  // namespace tessary::da_ruve
