#include "db/time_log_texts.h"

#include <array>
#include <cstdio>

namespace tessary::db {

namespace {
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Index of the three-letter `name` in `names`, or -1 (a few hundred
// thousand rows are read at a time, so letter by letter).
template <std::size_t count>
int name_index(const std::array<std::string_view, count>& names, std::string_view name) {
  if (name.size() != 3) return -1;
  for (std::size_t i = 0; i < count; ++i) {
    if (name[0] == names[i][0] && name[1] == names[i][1] && name[2] == names[i][2]) return static_cast<int>(i);
  }
  return -1;
}

// The value of `digits` characters of decimal digits at `text`, or -1.
int fixed_number(std::string_view text, std::size_t offset, std::size_t digits) {
  int value = 0;
  for (std::size_t i = offset; i < offset + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

int days_in_month(int year, int month) {
  static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

bool is_padding(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\0'; }

// A number of `text` from `position` on, blanks before it allowed; the
// position is left after its digits. Nullopt when there are no digits or
// too many to hold.
std::optional<std::int64_t> blank_led_number(std::string_view text, std::size_t& position) {
  while (position < text.size() && text[position] == ' ') ++position;
  const std::size_t first = position;
  std::int64_t value = 0;
  while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
    if (position - first >= 12) return std::nullopt;
    value = value * 10 + (text[position] - '0');
    ++position;
  }
  if (position == first) return std::nullopt;
  return value;
}
}  // namespace

std::string format_log_time(const platform::LocalDateTime& local_time) {
  const int weekday = local_time.day_of_week;
  const int month = local_time.month - 1;
  const char* weekday_name = weekday >= 0 && weekday < 7 ? kWeekdays[weekday].data() : "???";
  const char* month_name = month >= 0 && month < 12 ? kMonths[month].data() : "???";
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

std::optional<platform::LocalDateTime> parse_log_time(std::string_view text) {
  // "Tue Dec 22 03:30:13 2026": fixed columns.
  constexpr std::size_t length = 24;
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = length; i < text.size(); ++i) {
    if (!is_padding(text[i])) return std::nullopt;
  }
  if (text[3] != ' ' || text[7] != ' ' || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
      text[19] != ' ') {
    return std::nullopt;
  }
  platform::LocalDateTime time;
  time.day_of_week = name_index(kWeekdays, text.substr(0, 3));
  time.month = name_index(kMonths, text.substr(4, 3)) + 1;
  time.day = fixed_number(text, 8, 2);
  time.hour = fixed_number(text, 11, 2);
  time.minute = fixed_number(text, 14, 2);
  time.second = fixed_number(text, 17, 2);
  time.year = fixed_number(text, 20, 4);
  if (time.day_of_week < 0 || time.month < 1 || time.year < 0 || time.hour < 0 || time.hour > 23 ||
      time.minute < 0 || time.minute > 59 || time.second < 0 || time.second > 59) {
    return std::nullopt;
  }
  if (time.day < 1 || time.day > days_in_month(time.year, time.month)) return std::nullopt;
  return time;
}

std::optional<ElapsedTime> parse_log_diff(std::string_view text) {
  std::size_t position = 0;
  const std::optional<std::int64_t> hours = blank_led_number(text, position);
  if (!hours || position >= text.size() || text[position++] != ':') return std::nullopt;
  const std::optional<std::int64_t> minutes = blank_led_number(text, position);
  if (!minutes || position >= text.size() || text[position++] != ':') return std::nullopt;
  const std::optional<std::int64_t> seconds = blank_led_number(text, position);
  if (!seconds || *minutes > 59 || *seconds > 59) return std::nullopt;
  for (; position < text.size(); ++position) {
    if (!is_padding(text[position])) return std::nullopt;
  }
  return ElapsedTime{*hours, static_cast<int>(*minutes), static_cast<int>(*seconds)};
}

}  // namespace tessary::db
