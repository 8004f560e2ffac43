#pragma once

// The sums of the hours report: the check-ins of the time log counted by
// project, drawing, month or ISO week, hours per month and project for the
// chart, and every drawing's logged time for the check against its record.
// A session counts in the period of its start, however long it runs.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"

namespace tessary::da_ruve {

enum class Grouping { project, drawing, month, week };

// One readable check-in of the time log.
struct LoggedSession {
  std::string_view project;  // without its padding blanks
  std::string_view drawing;
  platform::LocalDateTime start;  // check-out time as the log's text says it
  std::int64_t seconds = 0;       // the elapsed time the check-in added
};

// Which sessions the table and the chart count. The check against the
// records takes every period (a record's total time is of all time) but
// keeps to the project.
struct HoursFilter {
  std::string project;  // empty: every project; compared without case
  std::optional<std::chrono::sys_days> from;  // first start day counted
  std::optional<std::chrono::sys_days> to;    // last start day counted
};

struct HoursGroup {
  std::string label;    // "PUMPS", "1993-03", "1993-W09"; for drawings the drawing name
  std::string project;  // for drawings: the drawing's project
  std::int64_t check_ins = 0;
  std::int64_t seconds = 0;
};

// Hours of one month (the chart's bar), by project.
struct MonthHours {
  int year = 0;
  int month = 0;  // 1 to 12
  std::map<std::string, std::int64_t, std::less<>> seconds_by_project;
};

// A drawing of the time log with its logged time, for the check.
struct DrawingKey {
  std::string project;
  std::string drawing;
  auto operator<=>(const DrawingKey&) const = default;
};

class HoursTally {
 public:
  HoursTally(Grouping grouping, HoursFilter filter);

  void add(const LoggedSession& session);

  Grouping grouping() const { return grouping_; }
  // Groups in report order: projects and drawings by hours, most first;
  // months and weeks in time order.
  std::vector<HoursGroup> groups() const;
  std::int64_t check_ins() const { return check_ins_; }
  std::int64_t seconds() const { return seconds_; }
  // The first and last start day counted, when any session was.
  std::optional<std::chrono::sys_days> first_day() const { return first_day_; }
  std::optional<std::chrono::sys_days> last_day() const { return last_day_; }

  // Every month from the first counted session's to the last one's, empty
  // months included.
  std::vector<MonthHours> months() const;

  // Logged seconds of every drawing of the filter's project, all periods.
  std::map<DrawingKey, std::int64_t> logged_by_drawing() const;

 private:
  // Names are looked up once a row; every sum after that is by number.
  struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using NameNumbers = std::unordered_map<std::string, int, TransparentHash, std::equal_to<>>;
  struct Project {
    std::string name;
    bool counted = false;  // it is the filter's project, or there is none
    std::int64_t check_ins = 0;
    std::int64_t seconds = 0;
  };
  struct Drawing {
    int project = 0;
    std::string name;
    std::int64_t logged_seconds = 0;  // every period
    std::int64_t check_ins = 0;       // the filter's periods
    std::int64_t seconds = 0;
  };
  struct PeriodSum {
    std::int64_t check_ins = 0;
    std::int64_t seconds = 0;
  };

  int project_number(std::string_view name);
  int drawing_number(int project, std::string_view name);

  Grouping grouping_;
  HoursFilter filter_;
  NameNumbers project_numbers_;
  std::vector<Project> projects_;
  NameNumbers drawing_numbers_;  // by the project's number and the drawing name
  std::vector<Drawing> drawings_;
  std::map<int, PeriodSum> periods_;  // by month (year * 12 + month - 1) or ISO week (year * 100 + week)
  std::map<int, std::vector<std::int64_t>> month_projects_;  // seconds by month, then project number
  std::int64_t check_ins_ = 0;
  std::int64_t seconds_ = 0;
  std::optional<std::chrono::sys_days> first_day_;
  std::optional<std::chrono::sys_days> last_day_;
};

// The calendar day of a log time.
std::chrono::sys_days day_of(const platform::LocalDateTime& time);
// "1993-03" and the ISO week "1993-W09" (weeks begin on Monday; week 1 holds
// the year's first Thursday, so 1 January 1993 lies in 1992-W53).
std::string month_label(const platform::LocalDateTime& time);
std::string week_label(const platform::LocalDateTime& time);
// "1993-03-01"
std::string day_label(std::chrono::sys_days day);
// "YYYY-MM-DD" read as a day; nullopt for anything else or a day that the
// month does not have.
std::optional<std::chrono::sys_days> parse_day(std::string_view text);

// True when the names are the same but for case (project names).
bool same_without_case(std::string_view a, std::string_view b);

// Seconds as hours and minutes, rounded to the minute: "26:40", "0:05".
std::string hours_minutes(std::int64_t seconds);
// Seconds as "26:40:12".
std::string hours_minutes_seconds(std::int64_t seconds);

}  // namespace tessary::da_ruve
