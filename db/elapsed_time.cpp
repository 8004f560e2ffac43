#include "db/elapsed_time.h"

#include <limits>

namespace tessary::db {

ElapsedTime split_elapsed(std::int64_t elapsed_seconds) {
  ElapsedTime elapsed;
  elapsed.hours = elapsed_seconds / 3600;
  elapsed.minutes = static_cast<int>((elapsed_seconds % 3600) / 60);
  elapsed.seconds = static_cast<int>(elapsed_seconds % 60);
  return elapsed;
}

bool add_elapsed(DrawingRecord& record, const ElapsedTime& elapsed) {
  std::int32_t seconds = record.seconds + elapsed.seconds;
  std::int32_t minutes = record.minutes;
  std::int32_t hours = record.hours;
  if (seconds >= 60) {
    minutes += 1;
    seconds -= 60;
  }
  minutes += elapsed.minutes;
  if (minutes >= 60) {
    hours += 1;
    minutes -= 60;
  }
  record.seconds = add_time_values(seconds, 0);
  record.minutes = add_time_values(minutes, 0);
  record.hours = add_time_values(hours, elapsed.hours);
  return static_cast<std::int64_t>(hours) + elapsed.hours > std::numeric_limits<std::int16_t>::max();
}

}  // namespace tessary::db
