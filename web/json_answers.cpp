#include "web/json_answers.h"

#include "web/display_text.h"
#include "web/html_pages.h"

namespace tessary::web {
namespace {

using nlohmann::json;

std::string record_url(std::int32_t record) { return "/record/" + std::to_string(record); }

json drawing_summary_json(const DrawingSummary& drawing) {
  return {{"record", drawing.record},
          {"name", display_text(drawing.name)},
          {"project", display_text(drawing.project)},
          {"lookup_name", display_text(drawing.lookup_name)},
          {"revision", display_text(drawing.revision)},
          {"status", display_text(drawing.status)},
          {"url", record_url(drawing.record)},
          {"thumbnail", record_url(drawing.record) + "/thumbnail.png"}};
}

}  // namespace

std::string json_text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

json office_json(const std::string& office, const std::vector<ProjectSummary>& projects) {
  json list = json::array();
  for (const ProjectSummary& project : projects) {
    const std::string code = display_text(project.code);
    list.push_back({{"code", code},
                    {"name", display_text(project.description)},
                    {"drawings", project.drawings},
                    {"url", "/project?code=" + query_escape(code)}});
  }
  return {{"office", office}, {"projects", list}};
}

json project_json(const ProjectPage& page) {
  json drawings = json::array();
  for (const DrawingSummary& drawing : page.drawings) drawings.push_back(drawing_summary_json(drawing));
  return {{"code", display_text(page.code)},
          {"name", page.project ? json(display_text(page.project->descriptions[0])) : json(nullptr)},
          {"page", page.page},
          {"page_size", kProjectPageSize},
          {"more", page.more},
          {"drawings", drawings}};
}

json search_json(const SearchAnswer& answer) {
  const bool soft = answer.query.kind == SearchKind::soft;
  json results = json::array();
  for (const SearchResult& result : answer.results) {
    json entry = drawing_summary_json(result.drawing);
    entry["record"] = result.record;
    entry["entry"] = display_text(result.entry_text);
    entry["column"] = display_text(result.column_text);
    if (soft) entry["score"] = result.score;
    results.push_back(std::move(entry));
  }
  return {{"kind", soft ? "soft" : "hard"},
          {"field", answer.query.field},
          {"query", display_text(answer.query.text)},
          {"from", answer.query.from},
          {"match_count", answer.match_count},
          {"column_field", answer.third_field},
          {"summary", display_text(answer.summary)},
          {"results", results}};
}

json record_json(const RecordDetail& detail, const db::FieldLabels& labels) {
  const db::DrawingRecord& record = detail.record;
  json fields = json::array();
  auto field = [&](std::size_t label, const char* name, const std::string& value) {
    fields.push_back({{"label", display_text(labels.label(label))}, {"name", name}, {"value", value}});
  };
  field(0, "drawing_name", display_text(record.drawing_name));
  field(1, "project", display_text(record.project));
  field(2, "lookup_name", display_text(record.lookup_name));
  field(3, "total_time", detail.total_time);
  field(4, "description", display_text(record.description));
  static constexpr const char* kGeneral[] = {"general_1", "general_2", "general_3",
                                             "general_4", "general_5", "general_6"};
  for (std::size_t i = 0; i < db::kGeneralFieldCount; ++i) field(5 + i, kGeneral[i], display_text(record.general_fields[i]));
  field(11, "notes", display_text(record.notes));
  field(12, "path", display_text(detail.dos_path));

  json log = json::array();
  for (const TimeLogRow& row : detail.time_log) {
    log.push_back({{"start", display_text(row.start)},
                   {"end", display_text(row.end)},
                   {"elapsed", display_text(row.elapsed)},
                   {"notes", display_text(row.notes)}});
  }
  const std::string url = record_url(record.record_number);
  json snapshots = json::array();
  for (const Snapshot& snapshot : detail.snapshots) {
    snapshots.push_back({{"entry", snapshot.entry},
                         {"file", snapshot.extension},
                         {"description", display_text(snapshot.description)},
                         {"url", url + "/view/" + std::to_string(snapshot.entry) + ".png"}});
  }
  json links = {{"page", url}, {"thumbnail", url + "/thumbnail.png"}, {"drawing_view", url + "/drawing"}};
  if (detail.drawing_found) {
    links["svg"] = url + "/drawing.svg";
    links["dwg"] = url + "/drawing.dwg";
    links["dxf"] = url + "/drawing.dxf";
    links["pdf"] = url + "/drawing.pdf";
    links["hpgl"] = url + "/drawing.plt";
  }
  json checkout = {{"checked_out", detail.checkout.checked_out}};
  if (detail.checkout.checked_out) {
    checkout["since"] = detail.checkout.since_seconds;
    checkout["since_text"] = detail.checkout.since_text;
  }
  return {{"record", record.record_number},
          {"fields", fields},
          {"total_time", detail.total_time},
          {"drawing_found", detail.drawing_found},
          {"checkout", checkout},
          {"time_log", log},
          {"snapshots", snapshots},
          {"links", links}};
}

json drawing_json(std::int32_t record, const drawing::SvgDrawing& svg) {
  json views = json::array();
  for (const drawing::SvgNamedView& view : svg.views) views.push_back({{"name", view.name}, {"view_box", view_box_text(view.extent)}});
  return {{"record", record},
          {"layers", svg.layers},
          {"extents", view_box_text(svg.extents)},
          {"views", views},
          {"path_count", svg.path_count},
          {"svg", record_url(record) + "/drawing.svg"}};
}

json error_json(int status, std::string_view message) {
  return {{"status", status}, {"error", std::string(message)}};
}

}  // namespace tessary::web
