#include "db/time_log_texts.h"

#include <array>
#include <cstdio>

namespace tessary::db {

namespace {
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

std::string format_log_time(const std::tm& local_time) {
  const int weekday = local_time.tm_wday;
  const int month = local_time.tm_mon;
  const char* weekday_name = weekday >= 0 && weekday < 7 ? kWeekdays[weekday] : "???";
  const char* month_name = month >= 0 && month < 12 ? kMonths[month] : "???";
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d\n", weekday_name, month_name,
                local_time.tm_mday, local_time.tm_hour, local_time.tm_min, local_time.tm_sec,
                local_time.tm_year + 1900);
  std::string padded(text);
  padded.resize(kLogTimeWidth, ' ');
  return padded;
}

std::string format_log_time(std::int64_t seconds_since_1970) {
  const std::time_t time = static_cast<std::time_t>(seconds_since_1970);
  std::tm local_time{};
  if (localtime_r(&time, &local_time) == nullptr) local_time = std::tm{};
  return format_log_time(local_time);
}

std::string format_log_diff(const ElapsedTime& elapsed) {
  char text[48];
  std::snprintf(text, sizeof text, "%6lld:%2d:%2d", static_cast<long long>(elapsed.hours),
                elapsed.minutes, elapsed.seconds);
  return text;
}

}  // namespace tessary::db
