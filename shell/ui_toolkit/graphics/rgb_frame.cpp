#include "shell/ui_toolkit/graphics/rgb_frame.h"

#include <array>

#include "shell/ui_toolkit/graphics/palette.h"

namespace tessary::gfx {
namespace {

constexpr int kCursorOutlineColour = 0;
constexpr int kCursorInsideColour = 15;

constexpr std::array<std::uint32_t, 16> palette_argb() {
  std::array<std::uint32_t, 16> table{};
  for (int i = 0; i < 16; ++i) {
    table[i] = 0xFF000000u | static_cast<std::uint32_t>(kPalette[i].red) << 16 |
               static_cast<std::uint32_t>(kPalette[i].green) << 8 | kPalette[i].blue;
  }
  return table;
}

constexpr std::array<std::uint32_t, 16> kPaletteArgb = palette_argb();

}  // namespace

std::uint32_t argb_of_colour(int colour) { return kPaletteArgb[colour & 0x0F]; }

void compose_frame(const ScreenSurface& surface, const MouseCursor* cursor,
                   std::vector<std::uint32_t>& frame) {
  const auto& argb = kPaletteArgb;
  const auto pixels = surface.pixels();
  frame.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) frame[i] = argb[pixels[i] & 0x0F];

  if (cursor == nullptr || !cursor->visible()) return;
  const Point hot_spot = cursor->position();
  for (int row = 0; row < kCursorHeightPx; ++row) {
    const int y = hot_spot.y + row;
    if (y < 0 || y >= surface.height()) continue;
    for (int column = 0; column < kCursorWidthPx; ++column) {
      const int x = hot_spot.x + column;
      if (x < 0 || x >= surface.width()) continue;
      const char mark = kArrowCursor[row][column];
      if (mark == ' ') continue;
      frame[static_cast<std::size_t>(y) * surface.width() + x] =
          argb[mark == 'X' ? kCursorOutlineColour : kCursorInsideColour];
    }
  }
}

}  // namespace tessary::gfx
