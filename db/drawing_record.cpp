#include "db/drawing_record.h"

#include <cmath>
#include <limits>

namespace tessary::db {

void copy_record(DrawingRecord& destination, const DrawingRecord& source) {
  destination = source;
}

std::string pad_to_width(std::string_view text, std::size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

std::string record_key(const DrawingRecord& record) {
  return pad_to_width(record.project, kProjectNameWidth) +
         pad_to_width(record.drawing_name, kDrawingNameWidth);
}

namespace {
constexpr std::int64_t kTimeMax = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kTimeMin = std::numeric_limits<std::int16_t>::min();

std::int16_t clamp_time(std::int64_t value) {
  if (value > kTimeMax) return static_cast<std::int16_t>(kTimeMax);
  if (value < kTimeMin) return static_cast<std::int16_t>(kTimeMin);
  return static_cast<std::int16_t>(value);
}
}  // namespace

std::int16_t to_time_value(double value) {
  if (std::isnan(value)) return 0;
  const double whole = std::trunc(value);
  if (whole >= static_cast<double>(kTimeMax)) return static_cast<std::int16_t>(kTimeMax);
  if (whole <= static_cast<double>(kTimeMin)) return static_cast<std::int16_t>(kTimeMin);
  return static_cast<std::int16_t>(whole);
}

std::int16_t add_time_values(std::int32_t first, std::int64_t second) {
  // Clamp the second operand first so that the sum itself cannot overflow.
  if (second > kTimeMax * 4) second = kTimeMax * 4;
  if (second < kTimeMin * 4) second = kTimeMin * 4;
  return clamp_time(static_cast<std::int64_t>(first) + second);
}

}  // namespace tessary::db
