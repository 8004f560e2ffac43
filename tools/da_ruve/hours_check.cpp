#include "tools/da_ruve/hours_check.h"

namespace tessary::da_ruve {

std::vector<TimeDifference> time_differences(const std::map<DrawingKey, std::int64_t>& logged,
                                             const std::map<DrawingKey, std::int64_t>& record_totals) {
  std::map<DrawingKey, TimeDifference> all;
  for (const auto& [drawing, seconds] : record_totals) {
    TimeDifference& difference = all[drawing];
    difference.drawing = drawing;
    difference.record_seconds = seconds;
  }
  for (const auto& [drawing, seconds] : logged) {
    TimeDifference& difference = all[drawing];
    difference.drawing = drawing;
    difference.logged_seconds = seconds;
  }
  std::vector<TimeDifference> differing;
  for (const auto& [drawing, difference] : all) {
    const std::int64_t record = difference.record_seconds.value_or(0);
    const std::int64_t apart = record > difference.logged_seconds ? record - difference.logged_seconds
                                                                  : difference.logged_seconds - record;
    if (apart > kAllowedDifferenceSeconds || !difference.record_seconds) differing.push_back(difference);
  }
  return differing;
}

}  // namespace tessary::da_ruve
