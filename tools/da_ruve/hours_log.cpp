#include "tools/da_ruve/hours_log.h"

#include <algorithm>
#include <system_error>

#include "db/drawing_record.h"
#include "db/layouts/table_layouts.h"
#include "db/table_layout_check.h"
#include "db/table_library/table_library.h"
#include "db/time_log_texts.h"
#include "tools/da_ruve/drawing_database.h"

namespace tessary::da_ruve {

namespace {

// A name field without its padding: blanks, or the zero byte a C program's
// buffer ends with.
std::string_view name_of(std::string_view field) {
  const std::size_t end = field.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1);
}

// A damaged text as it can be shown: padding and line end cut off, control
// bytes as '?'.
std::string shown_text(std::string_view field) {
  const std::size_t end = field.find_last_not_of(std::string_view(" \r\n\0", 4));
  std::string text(end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return text;
}

std::int64_t seconds_of(const db::ElapsedTime& elapsed) {
  return elapsed.hours * 3600 + elapsed.minutes * 60 + elapsed.seconds;
}

}  // namespace

LogReadResult read_time_log(const std::filesystem::path& path, HoursTally& tally, TimeLogReading& reading,
                            std::string& error) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    error = "no time log: " + path.string();
    return LogReadResult::missing;
  }
  dbase::TableLibrary library(1);
  dbase::OpenedTable opened = library.open_table(path);
  if (opened.status != dbase::Status::ok) {
    error = path.string() + ": " + status_text(opened.status);
    return LogReadResult::failed;
  }
  dbase::Table& log = *opened.table;
  if (std::string difference = db::layout_difference(log.fields(), db::time_log_layout()); !difference.empty()) {
    error = path.string() + ": not a time log: " + difference;
    return LogReadResult::not_a_log;
  }
  const dbase::CountResult count = log.record_count();
  if (count.status != dbase::Status::ok) {
    error = path.string() + ": " + status_text(count.status);
    return LogReadResult::failed;
  }
  reading = TimeLogReading{};
  reading.rows = count.count;
  reading.missing_rows = std::max<std::int64_t>(0, log.header_record_count() - count.count);
  for (std::int32_t row = 1; row <= count.count; ++row) {
    const dbase::Status status = log.read_row(row);
    if (status == dbase::Status::deleted) {
      ++reading.deleted_rows;
      continue;
    }
    if (status != dbase::Status::ok) {
      error = path.string() + " row " + std::to_string(row) + ": " + status_text(status);
      return LogReadResult::failed;
    }
    const std::string_view start_text = log.field_view(db::time_log_field::start);
    const std::string_view end_text = log.field_view(db::time_log_field::end);
    const std::string_view diff_text = log.field_view(db::time_log_field::diff);
    const std::optional<platform::LocalDateTime> start = db::parse_log_time(start_text);
    const std::optional<platform::LocalDateTime> end = db::parse_log_time(end_text);
    const std::optional<db::ElapsedTime> elapsed = db::parse_log_diff(diff_text);
    if (!start || !end || !elapsed) {
      const char* field = !start ? "Start" : !end ? "End" : "Diff";
      const std::string_view text = !start ? start_text : !end ? end_text : diff_text;
      reading.damaged.push_back(DamagedRow{row, field, shown_text(text)});
      continue;
    }
    tally.add(LoggedSession{name_of(log.field_view(db::time_log_field::project)),
                            name_of(log.field_view(db::time_log_field::drawing)), *start, seconds_of(*elapsed)});
  }
  return LogReadResult::read;
}

std::int64_t record_total_seconds(const dbase::Table& drawings) {
  // Whole numbers within the record's range, as the record store reads them.
  const auto time_value = [&](int field) -> std::int64_t {
    double value = 0;
    drawings.get_field(field, value);
    return db::to_time_value(value);
  };
  return time_value(db::drawing_field::hours) * 3600 + time_value(db::drawing_field::minutes) * 60 +
         time_value(db::drawing_field::seconds);
}

bool read_record_totals(dbase::Table& drawings, std::string_view project,
                        std::map<DrawingKey, std::int64_t>& totals, std::string& error) {
  const dbase::CountResult count = drawings.record_count();
  if (count.status != dbase::Status::ok) {
    error = drawings.path().string() + ": " + status_text(count.status);
    return false;
  }
  for (std::int32_t row = 1; row <= count.count; ++row) {
    const dbase::Status status = drawings.read_row(row);
    if (status == dbase::Status::deleted) continue;
    if (status != dbase::Status::ok) {
      error = drawings.path().string() + " row " + std::to_string(row) + ": " + status_text(status);
      return false;
    }
    const std::string_view record_project = name_of(drawings.field_view(db::drawing_field::project));
    if (!project.empty() && !same_without_case(record_project, project)) continue;
    const DrawingKey key{std::string(record_project),
                         std::string(name_of(drawings.field_view(db::drawing_field::drawing_name)))};
    totals[key] += record_total_seconds(drawings);
  }
  return true;
}

}  // namespace tessary::da_ruve
