// The fixed 16-colour palette of the screen, also stored in every Fast View
// file's image header: index 0..15 to red, green, blue.
#pragma once

#include <array>
#include <cstdint>

namespace tessary::gfx {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::array<Rgb, 16> kPalette = {{
    {0, 0, 0},        // 0 black
    {0, 0, 168},      // 1 blue
    {0, 168, 0},      // 2 green
    {0, 168, 168},    // 3 cyan
    {168, 0, 0},      // 4 red
    {168, 0, 168},    // 5 magenta
    {168, 84, 0},     // 6 brown
    {168, 168, 168},  // 7 light grey
    {84, 84, 84},     // 8 dark grey
    {84, 84, 252},    // 9 light blue
    {84, 252, 84},    // 10 light green
    {84, 252, 252},   // 11 light cyan
    {252, 84, 84},    // 12 light red
    {252, 84, 252},   // 13 light magenta
    {252, 252, 84},   // 14 yellow
    {252, 252, 252},  // 15 white
}};

// The palette index whose colour is nearest to `colour` (exact for palette
// colours); used to read back shots and window pixels.
inline int nearest_palette_index(Rgb colour) {
  int best = 0;
  int best_distance = 1 << 30;
  for (int index = 0; index < static_cast<int>(kPalette.size()); ++index) {
    const int red = colour.red - kPalette[index].red;
    const int green = colour.green - kPalette[index].green;
    const int blue = colour.blue - kPalette[index].blue;
    const int distance = red * red + green * green + blue * blue;
    if (distance < best_distance) {
      best_distance = distance;
      best = index;
    }
  }
  return best;
}

}  // namespace tessary::gfx
