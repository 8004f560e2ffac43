#include "web/html_pages.h"

#include <cstdio>

#include "search/search_fields.h"
#include "web/display_text.h"
#include "web/page_template.h"

namespace tessary::web {
namespace {

std::string label_text(const PageFrame& frame, std::size_t index) {
  return frame.labels != nullptr ? display_text(frame.labels->label(index)) : std::string();
}

std::string field_options(const PageFrame& frame) {
  std::string options;
  for (int field = 0; field < search::kSearchFieldCount; ++field) {
    if (!search::searchable(field)) continue;
    options += "<option value=\"" + std::to_string(field) + "\"" + (field == frame.field ? " selected" : "") + ">" +
               escape_html(label_text(frame, static_cast<std::size_t>(field))) + "</option>";
  }
  return options;
}

std::string framed(const PageFrame& frame, std::string_view page, std::string_view title, std::string content) {
  return render("layout.html", {{"title", std::string(title)},
                                {"page", std::string(page)},
                                {"office", frame.office},
                                {"hard_selected", frame.kind == SearchKind::hard ? " selected" : ""},
                                {"soft_selected", frame.kind == SearchKind::soft ? " selected" : ""},
                                {"field_options", field_options(frame)},
                                {"query", frame.query},
                                {"content", std::move(content)}});
}

std::string search_link(const SearchQuery& query, int from, std::string_view text) {
  const std::string href = "/search?kind=" + std::string(query.kind == SearchKind::hard ? "hard" : "soft") +
                           "&field=" + std::to_string(query.field) + "&q=" + query_escape(display_text(query.text)) +
                           "&from=" + std::to_string(from);
  return "<a href=\"" + escape_html(href) + "\">" + std::string(text) + "</a>";
}

std::string paging_links(const SearchAnswer& answer) {
  const int from = answer.query.from;
  const int last_start = std::max(0, answer.match_count - kResultsShown);
  if (answer.query.kind != SearchKind::hard || last_start == 0) return {};
  std::string links;
  if (from > 0) {
    links += search_link(answer.query, 0, "Top") + search_link(answer.query, std::max(0, from - kResultsStep), "Up");
  }
  if (from < last_start) {
    links += search_link(answer.query, std::min(last_start, from + kResultsStep), "Down") +
             search_link(answer.query, last_start, "Bottom");
  }
  return links;
}

}  // namespace

std::string view_box_text(const drawing::ViewExtent& extent) {
  const drawing::ViewExtent box = extent.normalised();
  char text[160];
  std::snprintf(text, sizeof text, "%.10g %.10g %.10g %.10g", box.xmin, -(box.ymin + box.height), box.width,
                box.height);
  return text;
}

std::string office_html(const PageFrame& frame, const std::vector<ProjectSummary>& projects) {
  std::string rows;
  for (const ProjectSummary& project : projects) {
    const std::string code = display_text(project.code);
    rows += render("office_row.html", {{"code", code},
                                       {"code_query", query_escape(code)},
                                       {"description", display_text(project.description)},
                                       {"drawings", std::to_string(project.drawings)}});
  }
  return framed(frame, "office", "Projects", render("office.html", {{"rows", rows}}));
}

std::string project_html(const PageFrame& frame, const ProjectPage& page) {
  const std::string code = display_text(page.code);
  std::string rows;
  for (const DrawingSummary& drawing : page.drawings) {
    rows += render("drawing_card.html", {{"record", std::to_string(drawing.record)},
                                         {"name", display_text(drawing.name)},
                                         {"lookup", display_text(drawing.lookup_name)},
                                         {"revision_label", label_text(frame, 10)},
                                         {"revision", display_text(drawing.revision)},
                                         {"status_label", label_text(frame, 8)},
                                         {"status", display_text(drawing.status)}});
  }
  const std::string base = "/project?code=" + query_escape(code) + "&amp;page=";
  const std::string previous =
      page.page > 0 ? "<a rel=\"prev\" href=\"" + base + std::to_string(page.page - 1) + "\">Previous</a>" : "";
  const std::string next = page.more ? "<a rel=\"next\" href=\"" + base + std::to_string(page.page + 1) + "\">Next</a>" : "";
  const std::string missing =
      page.project ? "" : "<p class=\"problem\">No project of this name in the project table.</p>";
  return framed(frame, "project", code,
                render("project.html", {{"code", code},
                                        {"description", page.project ? display_text(page.project->descriptions[0]) : ""},
                                        {"missing", missing},
                                        {"rows", rows},
                                        {"previous", previous},
                                        {"next", next},
                                        {"page_number", std::to_string(page.page + 1)}}));
}

std::string search_html(const PageFrame& frame, const SearchAnswer& answer) {
  const bool soft = answer.query.kind == SearchKind::soft;
  std::string rows;
  for (const SearchResult& result : answer.results) {
    rows += render("result_row.html",
                   {{"record", std::to_string(result.record)},
                    {"score_cell", soft ? "<td class=\"number\">" + std::to_string(result.score) + "</td>" : ""},
                    {"name", display_text(result.drawing.name)},
                    {"project", display_text(result.drawing.project)},
                    {"column", display_text(result.column_text)}});
  }
  std::string heading = answer.results.empty() ? (soft ? "No soft search matches found." : "No records matched.")
                                               : std::string(soft ? "Soft" : "Hard") + " search: " +
                                                     std::to_string(answer.match_count) + " found";
  if (!soft && answer.match_count > kResultsShown) {
    heading += ", " + std::to_string(answer.query.from + 1) + " to " +
               std::to_string(answer.query.from + static_cast<int>(answer.results.size())) + " shown";
  }
  return framed(frame, "search", "Search",
                render("search.html", {{"heading", heading},
                                       {"summary", display_text(answer.summary)},
                                       {"score_heading", soft ? "<th class=\"number\">Score</th>" : ""},
                                       {"name_label", label_text(frame, 0)},
                                       {"project_label", label_text(frame, 1)},
                                       {"column_label", label_text(frame, static_cast<std::size_t>(answer.third_field))},
                                       {"rows", rows},
                                       {"paging", paging_links(answer)}}));
}

std::string record_html(const PageFrame& frame, const RecordDetail& detail) {
  const db::DrawingRecord& record = detail.record;
  const std::string number = std::to_string(record.record_number);
  std::string fields;
  auto field = [&](std::size_t label, const std::string& value, const char* kind = "") {
    fields += render("field_row.html", {{"label", label_text(frame, label)}, {"value", value}, {"class", kind}});
  };
  field(0, display_text(record.drawing_name));
  field(1, display_text(record.project));
  field(2, display_text(record.lookup_name));
  field(3, detail.total_time);
  field(4, display_text(record.description), "text");
  for (std::size_t i = 0; i < db::kGeneralFieldCount; ++i) field(5 + i, display_text(record.general_fields[i]));
  field(11, display_text(record.notes), "text");
  field(12, display_text(detail.dos_path));

  std::string downloads;
  std::string problem;
  if (detail.drawing_found) {
    static constexpr std::pair<const char*, const char*> kDownloads[] = {
        {"dwg", "DWG"}, {"dxf", "DXF"}, {"pdf", "PDF"}, {"plt", "HP-GL"}};
    for (const auto& [kind, title] : kDownloads) {
      downloads += "<a class=\"download\" href=\"/record/" + number + "/drawing." + kind + "\">" + title + "</a> ";
    }
  } else {
    problem = "<p class=\"problem\">The drawing file " + escape_html(display_text(detail.dos_path)) + " is not there.</p>";
  }

  std::string time_log;
  if (detail.time_log.empty()) {
    time_log = "<p>No check-ins logged.</p>";
  } else {
    std::string rows;
    for (const TimeLogRow& row : detail.time_log) {
      rows += render("time_log_row.html", {{"start", display_text(row.start)},
                                           {"end", display_text(row.end)},
                                           {"elapsed", display_text(row.elapsed)},
                                           {"notes", display_text(row.notes)}});
    }
    time_log = render("time_log.html", {{"rows", rows}});
  }

  std::string snapshots;
  for (const Snapshot& snapshot : detail.snapshots) {
    snapshots += render("snapshot.html", {{"record", number},
                                          {"entry", std::to_string(snapshot.entry)},
                                          {"file", snapshot.extension},
                                          {"description", display_text(snapshot.description)}});
  }
  if (snapshots.empty()) snapshots = "<p>No Fast View snapshots.</p>";

  const std::string name = display_text(record.drawing_name);
  return framed(frame, "record", name,
                render("record.html",
                       {{"record", number},
                        {"name", name},
                        {"project", display_text(record.project)},
                        {"downloads", downloads},
                        {"checkout_class", detail.checkout.checked_out ? "out" : "in"},
                        {"checkout", detail.checkout.checked_out ? "Checked out since " + detail.checkout.since_text
                                                                 : "Not checked out"},
                        {"drawing_problem", problem},
                        {"fields", fields},
                        {"time_log", time_log},
                        {"snapshots", snapshots}}));
}

std::string drawing_html(const PageFrame& frame, const RecordDetail& detail, const drawing::SvgDrawing* svg,
                         std::string_view problem) {
  const std::string name = display_text(detail.record.drawing_name);
  if (svg == nullptr) {
    return framed(frame, "drawing", name,
                  render("message.html", {{"heading", name}, {"message", "The drawing cannot be shown: " + std::string(problem)}}));
  }
  std::string layers;
  for (const std::string& layer : svg->layers) layers += render("layer_item.html", {{"layer", layer}});
  std::string views = render("view_option.html", {{"box", view_box_text(svg->extents)}, {"name", "Extents"}});
  for (const drawing::SvgNamedView& view : svg->views) {
    views += render("view_option.html", {{"box", view_box_text(view.extent)}, {"name", view.name}});
  }
  return framed(frame, "drawing", name,
                render("drawing.html", {{"record", std::to_string(detail.record.record_number)},
                                        {"name", name},
                                        {"project", display_text(detail.record.project)},
                                        {"view_options", views},
                                        {"layer_items", layers},
                                        {"svg", svg->document}}));
}

std::string message_html(const PageFrame& frame, std::string_view heading, std::string_view message) {
  return framed(frame, "message", heading,
                render("message.html", {{"heading", std::string(heading)}, {"message", std::string(message)}}));
}

}  // namespace tessary::web
