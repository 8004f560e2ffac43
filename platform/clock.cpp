#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace tessary::platform {

std::int64_t SystemClock::seconds_since_1970() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LocalDateTime local_date_time(std::int64_t seconds_since_1970) {
  const std::time_t time = static_cast<std::time_t>(seconds_since_1970);
  std::tm parts{};
  if (localtime_r(&time, &parts) == nullptr) return LocalDateTime{};
  LocalDateTime local;
  local.year = parts.tm_year + 1900;
  local.month = parts.tm_mon + 1;
  local.day = parts.tm_mday;
  local.day_of_week = parts.tm_wday;
  local.hour = parts.tm_hour;
  local.minute = parts.tm_min;
  local.second = parts.tm_sec;
  return local;
}

}  // namespace tessary::platform
