#include "web/catalogue.h"

#include <map>

#include "db/layouts/table_layouts.h"
#include "platform/dos_path.h"

namespace tessary::web {
namespace {

std::string field_text(const dbase::Table& table, int field) { return std::string(table.field_view(field)); }

db::ProjectRecord project_of_row(const dbase::Table& table, std::int32_t record) {
  db::ProjectRecord project;
  project.name = field_text(table, db::project_field::name);
  project.drive = field_text(table, db::project_field::drive);
  for (std::size_t level = 0; level < db::kProjectLevelCount; ++level) {
    project.descriptions[level] = field_text(table, db::project_description_field(level));
    project.directories[level] = field_text(table, db::project_directory_field(level));
  }
  project.record_number = record;
  return project;
}

// Index entries by project, from one walk over the index.
std::map<std::string, int> drawings_by_project(OfficeTables& tables) {
  std::map<std::string, int> counts;
  dbase::Index& index = tables.index();
  dbase::Status status = index.first_entry();
  if (status != dbase::Status::ok && status != dbase::Status::boundary) return counts;
  while (true) {
    ++counts[std::string(index.key().substr(0, db::kProjectNameWidth))];
    if (index.next_entry() != dbase::Status::ok) break;
  }
  return counts;
}

}  // namespace

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return std::string(text);
}

std::vector<ProjectSummary> list_projects(OfficeTables& tables) {
  std::map<std::string, int> counts = drawings_by_project(tables);
  std::vector<ProjectSummary> projects;
  dbase::Table& table = tables.projects();
  const dbase::CountResult rows = table.record_count();
  for (std::int32_t row = 1; rows.status == dbase::Status::ok && row <= rows.count; ++row) {
    if (table.read_row(row) != dbase::Status::ok) continue;  // deleted, or unreadable
    ProjectSummary summary;
    const std::string code = field_text(table, db::project_field::name);
    summary.code = trimmed(code);
    summary.description = trimmed(table.field_view(db::project_description_field(0)));
    const auto count = counts.find(db::pad_to_width(code, db::kProjectNameWidth));
    if (count != counts.end()) {
      summary.drawings = count->second;
      counts.erase(count);
    }
    projects.push_back(std::move(summary));
  }
  for (const auto& [code, count] : counts) projects.push_back({trimmed(code), {}, count});
  return projects;
}

std::optional<db::DrawingRecord> read_drawing_record(OfficeTables& tables, std::int32_t record) {
  dbase::Table& table = tables.drawings();
  if (record < 1 || table.read_row(record) != dbase::Status::ok) return std::nullopt;
  db::DrawingRecord drawing;
  drawing.drawing_name = field_text(table, db::drawing_field::drawing_name);
  drawing.project = field_text(table, db::drawing_field::project);
  drawing.lookup_name = field_text(table, db::drawing_field::lookup_name);
  double value = 0.0;
  table.get_field(db::drawing_field::hours, value);
  drawing.hours = db::to_time_value(value);
  table.get_field(db::drawing_field::minutes, value);
  drawing.minutes = db::to_time_value(value);
  table.get_field(db::drawing_field::seconds, value);
  drawing.seconds = db::to_time_value(value);
  drawing.description = field_text(table, db::drawing_field::description);
  for (std::size_t i = 0; i < db::kGeneralFieldCount; ++i) {
    drawing.general_fields[i] = field_text(table, db::drawing_field::general_1 + static_cast<int>(i));
  }
  drawing.notes = field_text(table, db::drawing_field::notes);
  drawing.path = field_text(table, db::drawing_field::path);
  drawing.record_number = record;
  return drawing;
}

DrawingSummary summary_of(const db::DrawingRecord& record) {
  return {record.record_number,       trimmed(record.drawing_name),     trimmed(record.project),
          trimmed(record.lookup_name), trimmed(record.general_fields[5]), trimmed(record.general_fields[3])};
}

ProjectPage project_page(OfficeTables& tables, std::string_view code, int page) {
  ProjectPage result;
  result.code = trimmed(code);
  result.page = page < 0 ? 0 : page;
  result.project = find_project(tables, result.code);
  const std::string prefix = db::pad_to_width(result.code, db::kProjectNameWidth);
  dbase::Index& index = tables.index();
  if (index.find_key(prefix, 0, dbase::FindMode::prefix) != dbase::Status::ok) return result;
  const int first = result.page * kProjectPageSize;
  int position = 0;
  do {
    if (index.key().substr(0, prefix.size()) != prefix) break;
    if (position >= first + kProjectPageSize) {
      result.more = true;
      break;
    }
    if (position++ < first) continue;
    const std::int32_t record = index.record_number();
    // The index names the row; reading the row may find it deleted just now.
    if (std::optional<db::DrawingRecord> drawing = read_drawing_record(tables, record)) {
      result.drawings.push_back(summary_of(*drawing));
    }
  } while (index.next_entry() == dbase::Status::ok);
  return result;
}

std::optional<db::ProjectRecord> find_project(OfficeTables& tables, std::string_view name) {
  dbase::Table& table = tables.projects();
  const dbase::CountResult rows = table.record_count();
  const std::string wanted = trimmed(name);
  for (std::int32_t row = 1; rows.status == dbase::Status::ok && row <= rows.count; ++row) {
    if (table.read_row(row) != dbase::Status::ok) continue;
    if (platform::equal_ignoring_ascii_case(trimmed(table.field_view(db::project_field::name)), wanted)) {
      return project_of_row(table, row);
    }
  }
  return std::nullopt;
}

std::vector<TimeLogRow> time_log_rows(OfficeTables& tables, std::string_view project, std::string_view name) {
  std::vector<TimeLogRow> rows;
  dbase::Table* log = tables.time_log();
  if (log == nullptr) return rows;
  const std::string wanted_project = trimmed(project);
  const std::string wanted_name = trimmed(name);
  const dbase::CountResult count = log->record_count();
  for (std::int32_t row = 1; count.status == dbase::Status::ok && row <= count.count; ++row) {
    if (log->read_row(row) != dbase::Status::ok) continue;
    if (trimmed(log->field_view(db::time_log_field::project)) != wanted_project ||
        trimmed(log->field_view(db::time_log_field::drawing)) != wanted_name) {
      continue;
    }
    // The times end with the line end the program's time texts carry.
    auto time_text = [&](int field) {
      std::string text = trimmed(log->field_view(field));
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      return text;
    };
    rows.push_back({time_text(db::time_log_field::start), time_text(db::time_log_field::end),
                    trimmed(log->field_view(db::time_log_field::diff)), trimmed(log->field_view(db::time_log_field::notes))});
  }
  return rows;
}

}  // namespace tessary::web
