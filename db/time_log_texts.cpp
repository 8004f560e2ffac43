#include "db/time_log_texts.h"

#include <array>
#include <cstdio>

namespace tessary::db {

namespace {
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

std::string format_log_time(const platform::LocalDateTime& local_time) {
  const int weekday = local_time.day_of_week;
  const int month = local_time.month - 1;
  const char* weekday_name = weekday >= 0 && weekday < 7 ? kWeekdays[weekday] : "???";
  const char* month_name = month >= 0 && month < 12 ? kMonths[month] : "???";
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d\n", weekday_name, month_name,
                local_time.day, local_time.hour, local_time.minute, local_time.second,
                local_time.year);
  std::string padded(text);
  padded.resize(kLogTimeWidth, ' ');
  return padded;
}

std::string format_log_time(std::int64_t seconds_since_1970) {
  return format_log_time(platform::local_date_time(seconds_since_1970));
}

std::string format_log_diff(const ElapsedTime& elapsed) {
  char text[48];
  std::snprintf(text, sizeof text, "%6lld:%2d:%2d", static_cast<long long>(elapsed.hours),
                elapsed.minutes, elapsed.seconds);
  return text;
}

}  // namespace tessary::db
