// da-ruve hours: where the hours went. Reads the time log (NAME.TIM) that
// every check-in appends to, sums the check-ins by project, drawing, month
// or week, draws the hours per month as a chart, and compares each
// drawing's logged time with its record's total time (NAME.DDB).

#include <cstdio>

#include "db/layouts/table_layouts.h"
#include "db/table_layout_check.h"
#include "db/table_library/table_library.h"
#include "tools/da_ruve/commands.h"
#include "tools/da_ruve/drawing_database.h"
#include "tools/da_ruve/hours_chart.h"
#include "tools/da_ruve/hours_check.h"
#include "tools/da_ruve/hours_log.h"
#include "tools/da_ruve/hours_report.h"
#include "tools/da_ruve/hours_tally.h"

namespace tessary::da_ruve {

namespace {

constexpr const char* help =
    "usage: da-ruve hours NAME [--by project|drawing|month|week] [--project CODE]\n"
    "                          [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--csv] [--chart OUT.png|OUT.svg]\n"
    "       da-ruve hours NAME --check [--project CODE]\n"
    "Reports the time log NAME.TIM, one row per check-in: a table of the groups\n"
    "(projects by default; drawings, months or ISO weeks with --by) with their\n"
    "check-ins, hours as H:MM and share of the total, most hours first for\n"
    "projects and drawings, in time order for months and weeks. A check-in\n"
    "counts in the period of its start, also when it runs past midnight or a\n"
    "month end; --from and --to (both days included) take the check-ins that\n"
    "start inside, --project those of one project. Rows whose time texts cannot\n"
    "be read are listed with their row numbers and left out of the sums.\n"
    "Below the table, each drawing whose total time in NAME.DDB differs from its\n"
    "logged time by more than a minute (a record also holds time from before the\n"
    "log was kept); this check takes every period, and --project.\n"
    "  --csv      the table as CSV (RFC 4180) on standard output: project (and\n"
    "             drawing), month or week, check_ins, hours, seconds, share;\n"
    "             unreadable rows are listed on standard error\n"
    "  --chart F  also a bar chart of hours per month stacked by project (the 8\n"
    "             with most hours and others), PNG or SVG as F's extension says\n"
    "  --check    only the list of drawings that differ; exit 1 when there are any\n"
    "Exit status: 0 success, 1 --check found differences, 2 bad arguments or no\n"
    "readable time log (\"no time log: NAME.TIM\").\n";

enum class ChartFormat { none, png, svg };

ChartFormat chart_format(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (same_without_case(extension, ".png")) return ChartFormat::png;
  if (same_without_case(extension, ".svg")) return ChartFormat::svg;
  return ChartFormat::none;
}

std::optional<Grouping> grouping_named(std::string_view name) {
  if (name == "project") return Grouping::project;
  if (name == "drawing") return Grouping::drawing;
  if (name == "month") return Grouping::month;
  if (name == "week") return Grouping::week;
  return std::nullopt;
}

// The live records' total times, by drawing; false with `error` set when
// NAME.DDB cannot be read as a drawing table.
bool record_totals(const std::string& name, std::string_view project, std::map<DrawingKey, std::int64_t>& totals,
                   std::string& error) {
  const std::filesystem::path path = db::database_file(name, db::drawing_table_extension);
  dbase::TableLibrary library(1);
  dbase::OpenedTable drawings = library.open_table(path);
  if (drawings.status != dbase::Status::ok) {
    error = path.string() + ": " + status_text(drawings.status);
    return false;
  }
  if (std::string difference = db::layout_difference(drawings.table->fields(), db::drawing_table_layout());
      !difference.empty()) {
    error = path.string() + ": not a drawing table: " + difference;
    return false;
  }
  return read_record_totals(*drawings.table, project, totals, error);
}

}  // namespace

int run_hours(const Words& words) {
  Arguments arguments;
  const Syntax syntax = Syntax("hours", help)
                            .flag("--csv")
                            .flag("--check")
                            .option("--by")
                            .option("--project")
                            .option("--from")
                            .option("--to")
                            .option("--chart");
  if (std::optional<int> status = read_arguments(syntax, words, arguments)) return *status;
  const std::string& name = arguments.names[0];

  const std::optional<Grouping> grouping = grouping_named(arguments.value("--by").value_or("project"));
  if (!grouping) return usage_error("hours", "--by takes project, drawing, month or week");
  HoursFilter filter;
  filter.project = arguments.value("--project").value_or("");
  std::string filters;
  if (!filter.project.empty()) filters = "project " + filter.project;
  for (const char* option : {"--from", "--to"}) {
    const std::optional<std::string> text = arguments.value(option);
    if (!text) continue;
    const std::optional<std::chrono::sys_days> day = parse_day(*text);
    if (!day) return usage_error("hours", std::string(option) + " takes a day as YYYY-MM-DD, not " + *text);
    (std::string_view(option) == "--from" ? filter.from : filter.to) = day;
    filters += (filters.empty() ? "" : ", ") + std::string(option + 2) + " " + *text;
  }
  if (filter.from && filter.to && *filter.from > *filter.to) return usage_error("hours", "--from lies after --to");
  const bool check_only = arguments.flag("--check");
  const bool csv = arguments.flag("--csv");
  const std::optional<std::string> chart_path = arguments.value("--chart");
  const ChartFormat format = chart_path ? chart_format(*chart_path) : ChartFormat::none;
  if (chart_path && format == ChartFormat::none) return usage_error("hours", "--chart writes a .png or .svg file");
  if (check_only && (csv || chart_path || arguments.value("--by") || filter.from || filter.to)) {
    return usage_error("hours", "--check takes only --project");
  }

  const std::filesystem::path log_path = db::database_file(name, db::time_log_extension);
  HoursTally tally(*grouping, filter);
  TimeLogReading reading;
  std::string error;
  if (read_time_log(log_path, tally, reading, error) != LogReadResult::read) return report_failure("hours", error);
  std::map<DrawingKey, std::int64_t> totals;
  if (!record_totals(name, filter.project, totals, error)) return report_failure("hours", error);
  const std::vector<TimeDifference> differences = time_differences(tally.logged_by_drawing(), totals);
  const std::string damaged = damaged_rows_text(reading);

  if (check_only) {
    std::fputs(damaged.c_str(), stderr);
    if (differences.empty()) return exit_ok;
    std::fputs(differences_text(differences).c_str(), stdout);
    return exit_faults;
  }
  if (chart_path) {
    std::string title = "Hours per month by project: " + log_path.filename().string();
    if (!filters.empty()) title += " (" + filters + ")";
    const ChartPicture chart = hours_chart(tally.months(), title);
    const bool written = format == ChartFormat::png ? write_chart_png(chart, *chart_path, error)
                                                    : write_chart_svg(chart, *chart_path, error);
    if (!written) return report_failure("hours", error);
  }
  if (csv) {
    std::fputs(hours_csv(tally).c_str(), stdout);
    std::fputs(damaged.c_str(), stderr);
    return exit_ok;
  }
  std::string report = hours_table(tally, log_path.string(), filters);
  if (reading.deleted_rows > 0) {
    report += std::to_string(reading.deleted_rows) + (reading.deleted_rows == 1 ? " row" : " rows") +
              " marked deleted left out.\n";
  }
  if (!damaged.empty()) report += "\n" + damaged;
  report += "\n" + differences_text(differences);
  if (chart_path) report += "\nChart: " + *chart_path + "\n";
  std::fputs(report.c_str(), stdout);
  return exit_ok;
}

}  // namespace tessary::da_ruve
