// The texts of a time log row: check-out and check-in times and the elapsed
// time, written by the check-in and read back by the hours report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/elapsed_time.h"
#include "platform/clock.h"

namespace tessary::db {

inline constexpr std::size_t kLogTimeWidth = 28;
inline constexpr std::size_t kLogDiffWidth = 12;

// "Tue Dec 22 03:30:13 2026\n" padded with blanks to 28 characters.
std::string format_log_time(const platform::LocalDateTime& local_time);
// The same for a count of seconds since 1970, in the station's local time.
std::string format_log_time(std::int64_t seconds_since_1970);

// "%6d:%2d:%2d" of hours, minutes and seconds: 12 characters while the hours
// stay below a million.
std::string format_log_diff(const ElapsedTime& elapsed);

// The local date and time of a time text as the log holds it, the newline
// and the blank padding there or not. Nullopt when the text is not one: an
// unknown weekday or month name, a day the month does not have (29 February
// outside a leap year), a time outside 00:00:00 to 23:59:59, or anything
// other than blanks, a line end or zero bytes after the year. The weekday
// name is not compared with the date: the date alone says when.
std::optional<platform::LocalDateTime> parse_log_time(std::string_view text);

// Hours, minutes and seconds of an elapsed text ("     2: 5: 7"), blanks
// around each number allowed; nullopt unless the minutes and seconds are
// 0 to 59 and every part is a plain number.
std::optional<ElapsedTime> parse_log_diff(std::string_view text);

}  // namespace tessary::db
