#include "tools/da_ruve/hours_tally.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tessary::da_ruve {

bool same_without_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::chrono::sys_days day_of(const platform::LocalDateTime& time) {
  using namespace std::chrono;
  return sys_days(year(time.year) / month(static_cast<unsigned>(time.month)) / day(static_cast<unsigned>(time.day)));
}

std::string month_label(const platform::LocalDateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", time.year, time.month);
  return text;
}

std::string week_label(const platform::LocalDateTime& time) {
  using namespace std::chrono;
  const sys_days day = day_of(time);
  const int days_after_monday = static_cast<int>((weekday(day).c_encoding() + 6) % 7);
  const sys_days thursday = day - days(days_after_monday) + days(3);
  const year week_year = year_month_day(thursday).year();
  const int week = static_cast<int>((thursday - sys_days(week_year / January / 1)).count() / 7) + 1;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-W%02d", static_cast<int>(week_year), week);
  return text;
}

std::string day_label(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::optional<std::chrono::sys_days> parse_day(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int part = 0; part < 3; ++part) {
    for (std::size_t i = starts[part]; i < starts[part] + lengths[part]; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
      parts[part] = parts[part] * 10 + (text[i] - '0');
    }
  }
  const year_month_day date{year(parts[0]), month(static_cast<unsigned>(parts[1])),
                            day(static_cast<unsigned>(parts[2]))};
  if (!date.ok()) return std::nullopt;
  return sys_days(date);
}

std::string hours_minutes(std::int64_t seconds) {
  const std::int64_t minutes = (seconds + 30) / 60;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes / 60),
                static_cast<long long>(minutes % 60));
  return text;
}

std::string hours_minutes_seconds(std::int64_t seconds) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
  return text;
}

HoursTally::HoursTally(Grouping grouping, HoursFilter filter) : grouping_(grouping), filter_(std::move(filter)) {}

void HoursTally::add(const LoggedSession& session) {
  if (!filter_.project.empty() && !same_without_case(session.project, filter_.project)) return;
  auto logged = logged_by_drawing_.find(DrawingKey{std::string(session.project), std::string(session.drawing)});
  if (logged == logged_by_drawing_.end()) {
    logged = logged_by_drawing_.emplace(DrawingKey{std::string(session.project), std::string(session.drawing)}, 0).first;
  }
  logged->second += session.seconds;

  const std::chrono::sys_days day = day_of(session.start);
  if ((filter_.from && day < *filter_.from) || (filter_.to && day > *filter_.to)) return;
  ++check_ins_;
  seconds_ += session.seconds;
  if (!first_day_ || day < *first_day_) first_day_ = day;
  if (!last_day_ || day > *last_day_) last_day_ = day;

  // The group's key sorts as the report lists periods; a drawing's is its
  // project and name.
  std::string key;
  switch (grouping_) {
    case Grouping::project: key = session.project; break;
    case Grouping::drawing: key.append(session.project).append(1, '\t').append(session.drawing); break;
    case Grouping::month: key = month_label(session.start); break;
    case Grouping::week: key = week_label(session.start); break;
  }
  auto sum = sums_.find(key);
  if (sum == sums_.end()) {
    Sum fresh;
    fresh.project = session.project;
    fresh.label = grouping_ == Grouping::drawing ? std::string(session.drawing) : key;
    sum = sums_.emplace(std::move(key), std::move(fresh)).first;
  }
  ++sum->second.check_ins;
  sum->second.seconds += session.seconds;

  MonthHours& month = months_[session.start.year * 12 + session.start.month - 1];
  month.year = session.start.year;
  month.month = session.start.month;
  auto project = month.seconds_by_project.find(session.project);
  if (project == month.seconds_by_project.end()) {
    project = month.seconds_by_project.emplace(std::string(session.project), 0).first;
  }
  project->second += session.seconds;
}

std::vector<HoursGroup> HoursTally::groups() const {
  std::vector<HoursGroup> groups;
  for (const auto& [key, sum] : sums_) {
    groups.push_back(HoursGroup{sum.label, grouping_ == Grouping::drawing ? sum.project : std::string(),
                                sum.check_ins, sum.seconds});
  }
  if (grouping_ == Grouping::project || grouping_ == Grouping::drawing) {
    // Most hours first; ties keep the key order (stable sort).
    std::stable_sort(groups.begin(), groups.end(),
                     [](const HoursGroup& a, const HoursGroup& b) { return a.seconds > b.seconds; });
  }
  return groups;
}

std::vector<MonthHours> HoursTally::months() const {
  std::vector<MonthHours> months;
  if (months_.empty()) return months;
  const int first = months_.begin()->first;
  const int last = months_.rbegin()->first;
  for (int index = first; index <= last; ++index) {
    auto found = months_.find(index);
    if (found != months_.end()) {
      months.push_back(found->second);
    } else {
      MonthHours empty;
      empty.year = index / 12;
      empty.month = index % 12 + 1;
      months.push_back(std::move(empty));
    }
  }
  return months;
}

}  // namespace tessary::da_ruve
