#include "tools/dwg_info/png_output.h"

#include <cstdio>

namespace tessary::dwg_info {

int run_png(const dwg::Drawing&, const PngOptions&) {
  std::fputs("PNG output is not available in this build\n", stderr);
  return 2;
}

}  // namespace tessary::dwg_info
