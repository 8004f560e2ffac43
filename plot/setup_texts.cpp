#include "plot/setup_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tessary::plot {
namespace {

std::string formatted(const char* format, double value) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, value);
  if (length < 0) return {};
  return std::string(text, static_cast<std::size_t>(std::min<int>(length, sizeof text - 1)));
}

}  // namespace

std::string length_text(double value) { return formatted("%6.2f", value); }
std::string ratio_text(double value) { return formatted("%3.2f", value); }

std::string pen_text(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", value);
  return text;
}

double number_in(std::string_view text) {
  const std::string terminated(text);
  const double value = std::strtod(terminated.c_str(), nullptr);
  // "inf" and "nan" are words, not numbers a user means to plot with.
  return std::isfinite(value) ? value : 0.0;
}

std::int16_t whole_part_in(std::string_view text) {
  const double whole = std::trunc(number_in(text));
  constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(std::clamp(whole, kLowest, kHighest));
}

}  // namespace tessary::plot
