// The texts of a time log row: check-out and check-in times and the elapsed
// time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace tessary::db
