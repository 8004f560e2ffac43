#include "shell/ui_toolkit/graphics/scaled_copy.h"

#include <vector>

namespace tessary::gfx {
namespace {

// Source offset of target pixel `index` of `target_size`: the source pixel
// under the target pixel's centre.
int source_offset(int index, int source_size, int target_size) {
  return static_cast<int>((static_cast<std::int64_t>(2 * index + 1) * source_size) /
                          (2 * static_cast<std::int64_t>(target_size)));
}

}  // namespace

void scaled_copy(const ScreenSurface& source, const Rect& from, ScreenSurface& target,
                 const Rect& to) {
  if (from.empty() || to.empty()) return;
  const Rect area = to.intersect(target.clip());
  if (area.empty()) return;

  std::vector<int> source_x(static_cast<std::size_t>(area.width()));
  for (int x = area.left; x < area.right; ++x) {
    source_x[x - area.left] = from.left + source_offset(x - to.left, from.width(), to.width());
  }
  // Read everything first, so a copy within one surface cannot read pixels
  // it has already written.
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(area.width()) * area.height());
  for (int y = area.top; y < area.bottom; ++y) {
    const int sy = from.top + source_offset(y - to.top, from.height(), to.height());
    std::uint8_t* const out = scaled.data() + static_cast<std::size_t>(y - area.top) * area.width();
    for (int i = 0; i < area.width(); ++i) out[i] = source.pixel(source_x[i], sy);
  }
  target.restore_rect(area, scaled);
}

}  // namespace tessary::gfx
