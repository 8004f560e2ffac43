#include "view/display_module/drawing/colour_map.h"

#include <array>
#include <cmath>

namespace tessary::drawing {
namespace {

int luminance(const gfx::Rgb& c) { return (c.red * 299 + c.green * 587 + c.blue * 114) / 1000; }

int distance_squared(const gfx::Rgb& a, const gfx::Rgb& b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace

gfx::Rgb autocad_colour_rgb(int colour) {
  static constexpr std::array<gfx::Rgb, 10> kFirst = {{
      {255, 255, 255},  // 0 unused
      {255, 0, 0},      // 1 red
      {255, 255, 0},    // 2 yellow
      {0, 255, 0},      // 3 green
      {0, 255, 255},    // 4 cyan
      {0, 0, 255},      // 5 blue
      {255, 0, 255},    // 6 magenta
      {255, 255, 255},  // 7 white
      {128, 128, 128},  // 8 dark grey
      {192, 192, 192},  // 9 light grey
  }};
  if (colour < 1 || colour > 255) return {255, 255, 255};
  if (colour < 10) return kFirst[colour];
  if (colour >= 250) {
    static constexpr std::array<std::uint8_t, 6> kGreys = {51, 91, 132, 173, 214, 255};
    const std::uint8_t grey = kGreys[colour - 250];
    return {grey, grey, grey};
  }
  // 10..249: 24 hues 15 degrees apart, each in five shades of falling
  // brightness, the odd ones half saturated.
  const double hue_degrees = (colour / 10 - 1) * 15.0;
  const int shade = colour % 10;
  static constexpr std::array<double, 5> kValue = {1.0, 0.65, 0.5, 0.3, 0.15};
  const double value = kValue[shade / 2];
  const double saturation = (shade % 2 == 0) ? 1.0 : 0.5;
  const double h = hue_degrees / 60.0;
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const double f = h - std::floor(h);
  const double p = value * (1 - saturation);
  const double q = value * (1 - saturation * f);
  const double t = value * (1 - saturation * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = value; g = t; b = p; break;
    case 1: r = q; g = value; b = p; break;
    case 2: r = p; g = value; b = t; break;
    case 3: r = p; g = q; b = value; break;
    case 4: r = t; g = p; b = value; break;
    default: r = value; g = p; b = q; break;
  }
  auto to_byte = [](double x) { return static_cast<std::uint8_t>(std::lround(x * 255.0)); };
  return {to_byte(r), to_byte(g), to_byte(b)};
}

int screen_colour_for(int colour, int background) {
  background &= 0x0F;
  const bool light_background = luminance(gfx::kPalette[background]) > 128;
  // The seven standard colours have their fixed screen colours.
  static constexpr std::array<int, 8> kStandard = {15, 12, 14, 10, 11, 9, 13, 15};
  int chosen = -1;
  if (colour >= 1 && colour <= 7) {
    chosen = kStandard[colour];
    if (colour == 7 && light_background) chosen = 0;
  }
  if (chosen >= 0 && chosen != background) return chosen;
  // The nearest screen colour other than the background.
  const gfx::Rgb wanted = autocad_colour_rgb(colour);
  int best = -1;
  int best_distance = 0;
  for (int index = 0; index < static_cast<int>(gfx::kPalette.size()); ++index) {
    if (index == background) continue;
    const int distance = distance_squared(wanted, gfx::kPalette[index]);
    if (best < 0 || distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace tessary::drawing
