#include "tools/da_ruve/demo_time_log.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "db/elapsed_time.h"
#include "db/layouts/table_layouts.h"
#include "db/table_library/dbf_table.h"
#include "db/time_log_texts.h"
#include "tools/da_ruve/drawing_database.h"
#include "tools/da_ruve/hours_log.h"
#include "tools/da_ruve/hours_tally.h"

namespace tessary::da_ruve {

namespace {

using std::chrono::sys_days;
using Seconds = std::int64_t;  // since 1 January 1970 00:00, in the office's local time

constexpr Seconds kDay = 24 * 3600;

struct RecordTime {
  std::string project;
  std::string drawing;
  std::string notes;
  Seconds total = 0;
  sys_days due;
  bool issued = false;
};

struct Session {
  const RecordTime* record = nullptr;
  Seconds earliest_start = 0;  // when it would begin if nothing else ran
  Seconds length = 0;
  bool evening = false;        // the night before an issue: may run late
  Seconds start = 0;
};

std::string trimmed(std::string_view field) {
  const std::size_t end = field.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(field.substr(0, end + 1));
}

Seconds seconds_of(sys_days day) { return static_cast<Seconds>(day.time_since_epoch().count()) * kDay; }

sys_days next_working_day(sys_days day) {
  while (std::chrono::weekday(day) == std::chrono::Saturday || std::chrono::weekday(day) == std::chrono::Sunday) {
    day += std::chrono::days(1);
  }
  return day;
}

platform::LocalDateTime local_time(Seconds seconds) {
  const sys_days day{std::chrono::days(seconds / kDay)};
  const std::chrono::year_month_day date(day);
  const Seconds in_day = seconds % kDay;
  platform::LocalDateTime time;
  time.year = static_cast<int>(date.year());
  time.month = static_cast<int>(static_cast<unsigned>(date.month()));
  time.day = static_cast<int>(static_cast<unsigned>(date.day()));
  time.day_of_week = static_cast<int>(std::chrono::weekday(day).c_encoding());
  time.hour = static_cast<int>(in_day / 3600);
  time.minute = static_cast<int>(in_day % 3600 / 60);
  time.second = static_cast<int>(in_day % 60);
  return time;
}

bool read_records(const DemoOffice& office, std::vector<RecordTime>& records, std::string& error) {
  auto database = DrawingDatabase::open(office.database, error);
  if (!database) return false;
  dbase::Table& table = database->drawings();
  const dbase::CountResult count = table.record_count();
  for (std::int32_t row = 1; row <= count.count; ++row) {
    if (table.read_row(row) != dbase::Status::ok) continue;
    RecordTime record;
    record.project = trimmed(table.field_view(db::drawing_field::project));
    record.drawing = trimmed(table.field_view(db::drawing_field::drawing_name));
    record.notes = std::string(table.field_view(db::drawing_field::notes));
    record.total = record_total_seconds(table);
    // General fields 4 and 5 of the demo: the drawing's status and due date.
    record.issued = trimmed(table.field_view(db::drawing_field::general_1 + 3)) == "Issued";
    record.due = parse_day(trimmed(table.field_view(db::drawing_field::general_1 + 4)))
                     .value_or(sys_days(std::chrono::year(1993) / 6 / 30));
    records.push_back(std::move(record));
  }
  database->close();
  // Record-number order follows the demo's scrambled insert order; the log
  // should not depend on it.
  std::sort(records.begin(), records.end(),
            [](const RecordTime& a, const RecordTime& b) { return a.drawing < b.drawing; });
  return true;
}

// Splits each record's total time into sessions of about an hour and a
// half, spread over the sixteen weeks before its due date.
std::vector<Session> plan_sessions(const std::vector<RecordTime>& records) {
  std::mt19937 random(1993);
  const auto between = [&](Seconds low, Seconds high) {
    return low + static_cast<Seconds>(random() % static_cast<std::uint32_t>(high - low + 1));
  };
  const sys_days office_start = sys_days(std::chrono::year(1992) / 10 / 5);
  std::vector<Session> sessions;
  for (const RecordTime& record : records) {
    if (record.total <= 0) continue;
    const auto count = static_cast<std::size_t>(std::max<Seconds>(1, (record.total + 2700) / 5400));
    std::vector<Seconds> weights(count);
    Seconds weight_sum = 0;
    for (Seconds& weight : weights) weight_sum += weight = between(50, 150);
    const sys_days first_day = std::max(office_start, record.due - std::chrono::days(112));
    const Seconds span_days = std::max<Seconds>(5, (record.due - first_day).count() - 1);
    Seconds given = 0;
    for (std::size_t i = 0; i < count; ++i) {
      Session session;
      session.record = &record;
      session.length = i + 1 == count ? record.total - given : record.total * weights[i] / weight_sum;
      given += session.length;
      session.evening = record.issued && i + 1 == count && count > 1;
      if (session.evening) {
        session.earliest_start = seconds_of(record.due - std::chrono::days(1)) + between(20 * 3600, 21 * 3600);
      } else {
        const sys_days day = next_working_day(first_day + std::chrono::days(static_cast<Seconds>(i) * span_days / count));
        session.earliest_start = seconds_of(day) + between(8 * 3600, 10 * 3600);
      }
      sessions.push_back(session);
    }
  }
  return sessions;
}

// One session after another, as a single check-out entry allows: a day's
// work begins after the one before ends and moves to the next working day
// when it would run past seven in the evening.
void schedule(std::vector<Session>& sessions) {
  std::stable_sort(sessions.begin(), sessions.end(),
                   [](const Session& a, const Session& b) { return a.earliest_start < b.earliest_start; });
  Seconds free_from = 0;
  for (Session& session : sessions) {
    session.start = std::max(session.earliest_start, free_from + 20 * 60);
    while (!session.evening && session.start % kDay + session.length > 19 * 3600) {
      const sys_days next = next_working_day(sys_days(std::chrono::days(session.start / kDay + 1)));
      session.start = seconds_of(next) + 8 * 3600 + 30 * 60;
    }
    free_from = session.start + session.length;
  }
}

}  // namespace

bool write_demo_time_log(const DemoOffice& office, int& check_ins, std::string& error) {
  std::vector<RecordTime> records;
  if (!read_records(office, records, error)) return false;
  std::vector<Session> sessions = plan_sessions(records);
  schedule(sessions);

  const std::filesystem::path path = db::database_file(office.database, db::time_log_extension);
  dbase::TableLibrary library(1);
  if (dbase::Status status = db::create_time_log(library, path); status != dbase::Status::ok) {
    error = path.string() + ": " + status_text(status);
    return false;
  }
  dbase::OpenedTable log = library.open_table(path);
  if (log.status != dbase::Status::ok) {
    error = path.string() + ": " + status_text(log.status);
    return false;
  }
  dbase::Table& table = *log.table;
  check_ins = 0;
  for (const Session& session : sessions) {
    table.clear_write_buffer();
    table.put_field(db::time_log_field::project, session.record->project);
    table.put_field(db::time_log_field::drawing, session.record->drawing);
    table.put_field(db::time_log_field::start, db::format_log_time(local_time(session.start)));
    table.put_field(db::time_log_field::end, db::format_log_time(local_time(session.start + session.length)));
    table.put_field(db::time_log_field::diff, db::format_log_diff(db::split_elapsed(session.length)));
    table.put_field(db::time_log_field::notes, session.record->notes);
    const dbase::WriteResult written = table.write_row(0, dbase::WriteMode::append);
    if (written.status != dbase::Status::ok) {
      error = path.string() + ": " + status_text(written.status);
      return false;
    }
    ++check_ins;
  }
  if (dbase::Status status = table.close(); status != dbase::Status::ok) {
    error = path.string() + ": " + status_text(status);
    return false;
  }
  return true;
}

}  // namespace tessary::da_ruve
