#include "tools/da_ruve/hours_report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tools/da_ruve/csv.h"

namespace tessary::da_ruve {

namespace {

const char* group_heading(Grouping grouping) {
  switch (grouping) {
    case Grouping::project: return "Project";
    case Grouping::drawing: return "Drawing";
    case Grouping::month: return "Month";
    case Grouping::week: return "Week";
  }
  return "";
}

const char* grouping_name(Grouping grouping) {
  switch (grouping) {
    case Grouping::project: return "project";
    case Grouping::drawing: return "drawing";
    case Grouping::month: return "month";
    case Grouping::week: return "week";
  }
  return "";
}

// "27.1%" of `part` in `whole`; "0.0%" when the whole is empty.
std::string share(std::int64_t part, std::int64_t whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return text;
}

std::string padded_right(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string padded_left(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

}  // namespace

std::string hours_table(const HoursTally& tally, const std::string& log_name, const std::string& filters) {
  std::ostringstream out;
  const std::vector<HoursGroup> groups = tally.groups();
  out << log_name << ": " << tally.check_ins() << (tally.check_ins() == 1 ? " check-in" : " check-ins");
  if (tally.first_day()) out << " from " << day_label(*tally.first_day()) << " to " << day_label(*tally.last_day());
  out << ", by " << grouping_name(tally.grouping());
  if (!filters.empty()) out << ", " << filters;
  out << "\n\n";
  if (groups.empty()) {
    out << "No check-ins to count.\n";
    return out.str();
  }

  const bool drawings = tally.grouping() == Grouping::drawing;
  std::size_t label_width = std::string_view(group_heading(tally.grouping())).size();
  std::size_t project_width = std::string_view("Project").size();
  for (const HoursGroup& group : groups) {
    label_width = std::max(label_width, group.label.size());
    project_width = std::max(project_width, group.project.size());
  }
  label_width = std::max<std::size_t>(label_width, 5);  // "Total"
  const auto line = [&](const std::string& project, const std::string& label, const std::string& check_ins,
                        const std::string& hours, const std::string& part) {
    std::string text;
    if (drawings) text += padded_right(project, project_width) + "  ";
    text += padded_right(label, label_width) + "  " + padded_left(check_ins, 9) + "  " + padded_left(hours, 9) +
            "  " + padded_left(part, 6);
    return text + "\n";
  };
  const std::string heading =
      line(drawings ? "Project" : "", group_heading(tally.grouping()), "Check-ins", "Hours", "Share");
  out << heading;
  for (const HoursGroup& group : groups) {
    out << line(group.project, group.label, std::to_string(group.check_ins), hours_minutes(group.seconds),
                share(group.seconds, tally.seconds()));
  }
  out << std::string(heading.size() - 1, '-') << "\n";
  out << line(drawings ? "Total" : "", drawings ? "" : "Total", std::to_string(tally.check_ins()),
              hours_minutes(tally.seconds()), "100.0%");
  return out.str();
}

std::string hours_csv(const HoursTally& tally) {
  std::ostringstream out;
  const bool drawings = tally.grouping() == Grouping::drawing;
  CsvRow header;
  if (drawings) header.push_back("project");
  header.push_back(grouping_name(tally.grouping()));
  for (const char* column : {"check_ins", "hours", "seconds", "share"}) header.push_back(column);
  write_csv_row(out, header, "\r\n");
  for (const HoursGroup& group : tally.groups()) {
    CsvRow row;
    if (drawings) row.push_back(group.project);
    row.push_back(group.label);
    row.push_back(std::to_string(group.check_ins));
    row.push_back(hours_minutes(group.seconds));
    row.push_back(std::to_string(group.seconds));
    std::string part = share(group.seconds, tally.seconds());
    part.pop_back();  // the per cent sign: the column's name says it
    row.push_back(part);
    write_csv_row(out, row, "\r\n");
  }
  return out.str();
}

std::string damaged_rows_text(const TimeLogReading& reading) {
  std::ostringstream out;
  if (reading.missing_rows > 0) {
    out << reading.missing_rows << (reading.missing_rows == 1 ? " row" : " rows")
        << " missing: the header counts " << reading.rows + reading.missing_rows << ", the file holds "
        << reading.rows << " (the file was cut short; da-ruve check says more)\n";
  }
  if (reading.damaged.empty()) return out.str();
  out << reading.damaged.size() << (reading.damaged.size() == 1 ? " row" : " rows")
      << " left out: their texts cannot be read\n";
  for (const DamagedRow& row : reading.damaged) {
    out << "  row " << row.row << ": " << row.field << " \"" << row.text << "\"\n";
  }
  return out.str();
}

std::string differences_text(const std::vector<TimeDifference>& differences) {
  if (differences.empty()) return "Every drawing's total time agrees with the time log.\n";
  std::ostringstream out;
  out << "Drawings whose total time differs from the time log by more than a minute:\n";
  std::size_t project_width = 7;
  std::size_t drawing_width = 7;
  for (const TimeDifference& difference : differences) {
    project_width = std::max(project_width, difference.drawing.project.size());
    drawing_width = std::max(drawing_width, difference.drawing.drawing.size());
  }
  out << padded_right("Project", project_width) << "  " << padded_right("Drawing", drawing_width) << "  "
      << padded_left("Time log", 11) << "  " << padded_left("Record", 11) << "  " << padded_left("Record - log", 12)
      << "\n";
  for (const TimeDifference& difference : differences) {
    out << padded_right(difference.drawing.project, project_width) << "  "
        << padded_right(difference.drawing.drawing, drawing_width) << "  "
        << padded_left(hours_minutes_seconds(difference.logged_seconds), 11) << "  ";
    if (!difference.record_seconds) {
      out << padded_left("no record", 11) << "\n";
      continue;
    }
    const std::int64_t apart = *difference.record_seconds - difference.logged_seconds;
    out << padded_left(hours_minutes_seconds(*difference.record_seconds), 11) << "  "
        << padded_left((apart < 0 ? "-" : "+") + hours_minutes_seconds(apart < 0 ? -apart : apart), 12) << "\n";
  }
  return out.str();
}

}  // namespace tessary::da_ruve
