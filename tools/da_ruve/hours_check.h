#pragma once

// The time log against the drawing records: a record's total time holds
// every check-in's elapsed time, so the log's sum for a drawing should match
// it. A record also counts time from before the log was kept and time whose
// log row was lost, so a difference is a line of the report, not an error.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "tools/da_ruve/hours_tally.h"

namespace tessary::da_ruve {

// A difference of up to a minute is let pass: the report shows hours and
// minutes.
inline constexpr std::int64_t kAllowedDifferenceSeconds = 60;

struct TimeDifference {
  DrawingKey drawing;
  std::int64_t logged_seconds = 0;
  std::optional<std::int64_t> record_seconds;  // nullopt: no live record names the drawing
};

// The drawings whose logged time and record total differ by more than a
// minute, in project and drawing order. `record_totals` holds the total time
// of every live record (two records of one drawing count together).
std::vector<TimeDifference> time_differences(const std::map<DrawingKey, std::int64_t>& logged,
                                             const std::map<DrawingKey, std::int64_t>& record_totals);

}  // namespace tessary::da_ruve
