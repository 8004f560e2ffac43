#include "tools/da_ruve/hours_tally.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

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


namespace {

struct IsoWeek {
  int year = 0;
  int week = 0;  // 1 to 53
};

IsoWeek iso_week(std::chrono::sys_days day) {
  using namespace std::chrono;
  const int days_after_monday = static_cast<int>((weekday(day).c_encoding() + 6) % 7);
  const sys_days thursday = day - days(days_after_monday) + days(3);
  const year week_year = year_month_day(thursday).year();
  return IsoWeek{static_cast<int>(week_year),
                 static_cast<int>((thursday - sys_days(week_year / January / 1)).count() / 7) + 1};
}

std::string week_text(int year, int week) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-W%02d", year, week);
  return text;
}

std::string month_text(int year, int month) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", year, month);
  return text;
}

}  // namespace

std::string month_label(const platform::LocalDateTime& time) { return month_text(time.year, time.month); }

std::string week_label(const platform::LocalDateTime& time) {
  const IsoWeek week = iso_week(day_of(time));
  return week_text(week.year, week.week);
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

int HoursTally::project_number(std::string_view name) {
  if (auto found = project_numbers_.find(name); found != project_numbers_.end()) return found->second;
  const int number = static_cast<int>(projects_.size());
  projects_.push_back(Project{std::string(name), filter_.project.empty() || same_without_case(name, filter_.project)});
  project_numbers_.emplace(std::string(name), number);
  return number;
}

int HoursTally::drawing_number(int project, std::string_view name) {
  // The project's number in four bytes, then the name: no two drawings share a key.
  char key[4 + 256];
  const std::size_t length = std::min<std::size_t>(name.size(), 256);
  std::memcpy(key, &project, 4);
  std::memcpy(key + 4, name.data(), length);
  const std::string_view lookup(key, 4 + length);
  if (auto found = drawing_numbers_.find(lookup); found != drawing_numbers_.end()) return found->second;
  const int number = static_cast<int>(drawings_.size());
  drawings_.push_back(Drawing{project, std::string(name)});
  drawing_numbers_.emplace(std::string(lookup), number);
  return number;
}

void HoursTally::add(const LoggedSession& session) {
  const int project_index = project_number(session.project);
  Project& project = projects_[static_cast<std::size_t>(project_index)];
  if (!project.counted) return;
  Drawing& drawing = drawings_[static_cast<std::size_t>(drawing_number(project_index, session.drawing))];
  drawing.logged_seconds += session.seconds;

  const std::chrono::sys_days day = day_of(session.start);
  if ((filter_.from && day < *filter_.from) || (filter_.to && day > *filter_.to)) return;
  ++check_ins_;
  seconds_ += session.seconds;
  if (!first_day_ || day < *first_day_) first_day_ = day;
  if (!last_day_ || day > *last_day_) last_day_ = day;
  ++project.check_ins;
  project.seconds += session.seconds;
  ++drawing.check_ins;
  drawing.seconds += session.seconds;

  const int month = session.start.year * 12 + session.start.month - 1;
  if (grouping_ == Grouping::month || grouping_ == Grouping::week) {
    int period = month;
    if (grouping_ == Grouping::week) {
      const IsoWeek week = iso_week(day);
      period = week.year * 100 + week.week;
    }
    PeriodSum& sum = periods_[period];
    ++sum.check_ins;
    sum.seconds += session.seconds;
  }
  std::vector<std::int64_t>& month_projects = month_projects_[month];
  if (month_projects.size() <= static_cast<std::size_t>(project_index)) {
    month_projects.resize(static_cast<std::size_t>(project_index) + 1, 0);
  }
  month_projects[static_cast<std::size_t>(project_index)] += session.seconds;
}

std::vector<HoursGroup> HoursTally::groups() const {
  std::vector<HoursGroup> groups;
  switch (grouping_) {
    case Grouping::project:
      for (const Project& project : projects_) {
        if (project.check_ins > 0) groups.push_back(HoursGroup{project.name, {}, project.check_ins, project.seconds});
      }
      break;
    case Grouping::drawing:
      for (const Drawing& drawing : drawings_) {
        if (drawing.check_ins == 0) continue;
        groups.push_back(HoursGroup{drawing.name, projects_[static_cast<std::size_t>(drawing.project)].name,
                                    drawing.check_ins, drawing.seconds});
      }
      break;
    case Grouping::month:
      for (const auto& [period, sum] : periods_) {
        groups.push_back(HoursGroup{month_text(period / 12, period % 12 + 1), {}, sum.check_ins, sum.seconds});
      }
      return groups;
    case Grouping::week:
      for (const auto& [period, sum] : periods_) {
        groups.push_back(HoursGroup{week_text(period / 100, period % 100), {}, sum.check_ins, sum.seconds});
      }
      return groups;
  }
  // Most hours first; equal hours by project and name.
  std::sort(groups.begin(), groups.end(), [](const HoursGroup& a, const HoursGroup& b) {
    if (a.seconds != b.seconds) return a.seconds > b.seconds;
    if (a.project != b.project) return a.project < b.project;
    return a.label < b.label;
  });
  return groups;
}

std::vector<MonthHours> HoursTally::months() const {
  std::vector<MonthHours> months;
  if (month_projects_.empty()) return months;
  const int first = month_projects_.begin()->first;
  const int last = month_projects_.rbegin()->first;
  for (int index = first; index <= last; ++index) {
    MonthHours month;
    month.year = index / 12;
    month.month = index % 12 + 1;
    if (auto found = month_projects_.find(index); found != month_projects_.end()) {
      for (std::size_t project = 0; project < found->second.size(); ++project) {
        if (found->second[project] > 0) month.seconds_by_project[projects_[project].name] += found->second[project];
      }
    }
    months.push_back(std::move(month));
  }
  return months;
}

std::map<DrawingKey, std::int64_t> HoursTally::logged_by_drawing() const {
  std::map<DrawingKey, std::int64_t> logged;
  for (const Drawing& drawing : drawings_) {
    logged[DrawingKey{projects_[static_cast<std::size_t>(drawing.project)].name, drawing.name}] +=
        drawing.logged_seconds;
  }
  return logged;
}

}  // namespace tessary::da_ruve
