#include "shell/ui_toolkit/graphics/line_raster.h"

#include <algorithm>
#include <cstdlib>

namespace tessary::gfx {
namespace {

using Wide = __int128;

Wide floor_div(Wide numerator, Wide denominator) {  // denominator > 0
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

Wide ceil_div(Wide numerator, Wide denominator) {  // denominator > 0
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator > 0) ++quotient;
  return quotient;
}

// Step range [low, high] along an axis from `origin` in direction `sign` that
// stays inside [inside_low, inside_high].
void steps_inside(std::int64_t origin, int sign, std::int64_t inside_low, std::int64_t inside_high,
                  std::int64_t& low, std::int64_t& high) {
  if (sign >= 0) {
    low = inside_low - origin;
    high = inside_high - origin;
  } else {
    low = origin - inside_high;
    high = origin - inside_low;
  }
}

}  // namespace

LineWalk clip_line(Point from, Point to, const Rect& clip) {
  LineWalk walk;
  if (clip.empty()) return walk;

  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(to.x) - from.x);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(to.y) - from.y);
  const int sx = to.x >= from.x ? 1 : -1;
  const int sy = to.y >= from.y ? 1 : -1;
  const bool x_major = dx >= dy;

  // Name the axes: a is the major one, b the minor one.
  const std::int64_t a0 = x_major ? from.x : from.y;
  const std::int64_t b0 = x_major ? from.y : from.x;
  const std::int64_t da = x_major ? dx : dy;
  const std::int64_t db = x_major ? dy : dx;
  const int sa = x_major ? sx : sy;
  const int sb = x_major ? sy : sx;
  const std::int64_t a_low = x_major ? clip.left : clip.top;
  const std::int64_t a_high = (x_major ? clip.right : clip.bottom) - 1;
  const std::int64_t b_low = x_major ? clip.top : clip.left;
  const std::int64_t b_high = (x_major ? clip.bottom : clip.right) - 1;

  std::int64_t i_low = 0;
  std::int64_t i_high = 0;
  steps_inside(a0, sa, a_low, a_high, i_low, i_high);
  i_low = std::max<std::int64_t>(i_low, 0);
  i_high = std::min<std::int64_t>(i_high, da);

  std::int64_t k_low = 0;
  std::int64_t k_high = 0;
  steps_inside(b0, sb, b_low, b_high, k_low, k_high);
  k_low = std::max<std::int64_t>(k_low, 0);
  k_high = std::min<std::int64_t>(k_high, db);
  if (k_low > k_high || i_low > i_high) return walk;

  if (db > 0) {
    // k(i) >= k_low  <=>  2 i db + da >= 2 da k_low
    // k(i) <= k_high <=>  2 i db + da <  2 da (k_high + 1)
    const Wide two_db = Wide{2} * db;
    const Wide from_k = ceil_div(Wide{2} * da * k_low - da, two_db);
    const Wide to_k = ceil_div(Wide{2} * da * (k_high + 1) - da, two_db) - 1;
    if (from_k > i_low) i_low = static_cast<std::int64_t>(from_k);
    if (to_k < i_high) i_high = static_cast<std::int64_t>(to_k);
    if (i_low > i_high) return walk;
  }

  const std::int64_t two_da = std::max<std::int64_t>(2 * da, 1);
  const Wide position = Wide{2} * i_low * db + da;
  const auto k_start = static_cast<std::int64_t>(floor_div(position, two_da));
  walk.error = static_cast<std::int64_t>(position - Wide{k_start} * two_da);
  walk.error_increment = 2 * db;
  walk.error_wrap = two_da;
  walk.count = static_cast<int>(i_high - i_low + 1);

  const auto a_start = static_cast<int>(a0 + sa * i_low);
  const auto b_start = static_cast<int>(b0 + sb * k_start);
  walk.start = x_major ? Point{a_start, b_start} : Point{b_start, a_start};
  walk.major_dx = x_major ? sa : 0;
  walk.major_dy = x_major ? 0 : sa;
  walk.minor_dx = x_major ? 0 : sb;
  walk.minor_dy = x_major ? sb : 0;
  return walk;
}

}  // namespace tessary::gfx
