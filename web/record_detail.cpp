#include "web/record_detail.h"

#include <algorithm>
#include <cstdio>

#include "db/checkout_entry.h"
#include "db/layouts/table_layouts.h"
#include "db/time_log_texts.h"
#include "view/fast_raster_database.h"
#include "view/fast_view_files.h"

namespace tessary::web {
namespace {

CheckoutState checkout_of(const std::filesystem::path& database, const db::DrawingRecord& record) {
  CheckoutState state;
  const auto bytes = read_whole_file(db::database_file(database, db::check_out_extension), 4096);
  if (!bytes) return state;
  const std::optional<db::CheckoutEntry> entry = db::decode_checkout_entry(*bytes);
  if (!entry || !entry->pending()) return state;
  // The entry names the drawing by project and name; the record number
  // alone could name a row reused since.
  if (trimmed(entry->project) != trimmed(record.project) || trimmed(entry->drawing_name) != trimmed(record.drawing_name)) {
    return state;
  }
  state.checked_out = true;
  state.since_seconds = *entry->checkout_time;
  std::string text = db::format_log_time(state.since_seconds);
  state.since_text = trimmed(text);
  while (!state.since_text.empty() && state.since_text.back() == '\n') state.since_text.pop_back();
  return state;
}

std::vector<Snapshot> snapshots_of(const DrawingFiles& files, const RecordAndProject& found) {
  view::Descriptions descriptions = view::default_descriptions();
  if (const auto database = files.host_file(found.record, found.project, ".FDB")) {
    if (const auto bytes = read_whole_file(*database, view::kDatabaseBytes * 2)) {
      descriptions = view::decode_database(*bytes).descriptions;
    }
  }
  std::vector<std::string> extensions;
  for (int entry = 0; entry < view::kViewEntryCount; ++entry) extensions.push_back(view::fast_view_extension(entry));
  std::vector<Snapshot> snapshots;
  for (const std::string& extension : files.existing_extensions(found.record, found.project, extensions)) {
    const auto entry = static_cast<std::size_t>(std::find(extensions.begin(), extensions.end(), extension) - extensions.begin());
    snapshots.push_back({static_cast<int>(entry), extension, trimmed(descriptions[entry])});
  }
  return snapshots;
}

}  // namespace

std::string total_time_text(const db::DrawingRecord& record) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", record.hours, record.minutes, record.seconds);
  return text;
}

std::optional<RecordAndProject> record_and_project(OfficeTables& tables, std::int32_t record) {
  std::optional<db::DrawingRecord> drawing = read_drawing_record(tables, record);
  if (!drawing) return std::nullopt;
  RecordAndProject found{std::move(*drawing), std::nullopt};
  found.project = find_project(tables, found.record.project);
  return found;
}

std::optional<RecordDetail> collect_record(OfficeTables& tables, const DrawingFiles& files,
                                           const std::filesystem::path& database, std::int32_t record) {
  std::optional<RecordAndProject> found = record_and_project(tables, record);
  if (!found) return std::nullopt;
  RecordDetail detail;
  detail.dos_path = files.dos_path(found->record, found->project, ".DWG");
  detail.drawing_found = files.host_file(found->record, found->project, ".DWG").has_value();
  detail.total_time = total_time_text(found->record);
  detail.checkout = checkout_of(database, found->record);
  detail.time_log = time_log_rows(tables, found->record.project, found->record.drawing_name);
  detail.snapshots = snapshots_of(files, *found);
  detail.record = std::move(found->record);
  detail.project = std::move(found->project);
  return detail;
}

}  // namespace tessary::web
