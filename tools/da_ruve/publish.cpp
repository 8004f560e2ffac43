#include "tools/da_ruve/publish.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <memory>
#include <set>

#include "db/layouts/table_layouts.h"
#include "search/table_cursor.h"
#include "search/unattended_search.h"
#include "shell/drawing_path.h"
#include "shell/ui_toolkit/graphics/code_page_437.h"
#include "tools/da_ruve/drawing_database.h"
#include "tools/da_ruve/progress.h"
#include "tools/da_ruve/project_directories.h"
#include "tools/da_ruve/publish_register.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/pdf_document.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/dwg/dwg_reader.h"

namespace tessary::da_ruve {
namespace {

namespace fs = std::filesystem;
using namespace tessary::drawing;

std::string trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The records to publish, in index order: those the search finds (all of
// a hard search's matches), in the projects asked for.
std::vector<std::int32_t> records_in_index_order(DrawingDatabase& database, const PublishRequest& request) {
  const int field = request.search ? request.search->field : db::drawing_field::drawing_name;
  search::TableCursor cursor(database.drawings(), database.index(), field);
  std::optional<std::set<std::int32_t>> found;
  if (request.search) {
    search::SearchState state;
    state.search_text = request.search->search_text();
    found.emplace();
    if (request.search->hard()) {
      std::vector<std::int32_t> matches;
      search::hard_search_to_end(state, cursor, field, &matches);
      found->insert(matches.begin(), matches.end());
    } else {
      const int kept = search::soft_search_to_end(state, cursor, field);
      for (int i = 0; i < kept; ++i) found->insert(state.results.entry(i).record_number);
    }
  }
  std::vector<std::int32_t> records;
  std::set<std::int32_t> seen;
  cursor.scan_first();
  do {
    const std::int32_t record = cursor.current_record_number();
    if (record <= 0 || !seen.insert(record).second) continue;
    if (found && found->count(record) == 0) continue;
    records.push_back(record);
  } while (cursor.scan_next());
  return records;
}

PublishedDrawing row_of(dbase::Table& table) {
  PublishedDrawing d;
  auto field = [&](int number) { return std::string(table.field_view(number)); };
  d.name = trimmed(field(db::drawing_field::drawing_name));
  d.project = trimmed(field(db::drawing_field::project));
  d.lookup = trimmed(field(db::drawing_field::lookup_name));
  // General fields 6, 4, 5 and 2: revision level, drawing status, due date
  // and designer under their default labels.
  d.revision = trimmed(field(db::drawing_field::general_1 + 5));
  d.status = trimmed(field(db::drawing_field::general_1 + 3));
  d.due = trimmed(field(db::drawing_field::general_1 + 4));
  d.designer = trimmed(field(db::drawing_field::general_1 + 1));
  return d;
}

bool in_projects(const std::string& project, const std::vector<std::string>& projects) {
  if (projects.empty()) return true;
  return std::any_of(projects.begin(), projects.end(),
                     [&](const std::string& wanted) { return upper(trimmed(wanted)) == upper(project); });
}

// Draws one drawing as the next page; false when it cannot be read again.
bool draw_page(const fs::path& file, const PublishRequest& request, FontLibrary& fonts,
               const platform::DosPaths& paths, PdfDocument& document, PublishedDrawing& drawing,
               std::vector<std::string>& warnings) {
  const dwg::ReadResult read = dwg::read_drawing_file(file);
  if (!read.ok()) {
    drawing.state = DrawingState::unreadable;
    drawing.problem = read.error_text;
    return false;
  }
  const DisplaySettings settings;
  ExternalReferenceFiles references(file.parent_path(), &paths);
  const WindowPixels window = plot_window_pixels(paper_area(request.settings));
  DrawingView view(*read.drawing, fonts, settings, &references, window.width, window.height);
  switch (request.view) {
    case PublishedView::extents: view.extents(); break;
    case PublishedView::first: break;
    case PublishedView::named:
      if (!view.select_view(request.view_name)) {
        warnings.push_back(drawing.dos_path + " has no view named " + request.view_name + ": its extents are drawn");
        view.extents();
      }
      break;
  }
  const RenderResult result = plot_view_to_pdf(view, request.settings, request.pens, document);
  if (result.budget_exhausted) warnings.push_back(drawing.dos_path + " has more to draw than one page allows");
  return true;
}

}  // namespace

std::size_t PublishReport::count(DrawingState state) const {
  return static_cast<std::size_t>(
      std::count_if(drawings.begin(), drawings.end(), [&](const PublishedDrawing& d) { return d.state == state; }));
}

bool publish_drawings(const PublishRequest& request, const platform::DosPaths& paths, PublishReport& report,
                      std::string& error) {
  auto database = DrawingDatabase::open(request.database, error);
  if (!database) return false;
  std::map<std::string, shell::ProjectDirectory> projects;
  if (!read_projects(database->projects(), projects, error)) return false;

  std::vector<std::int32_t> records;
  try {
    records = records_in_index_order(*database, request);
  } catch (const search::TableScanError& failure) {
    error = request.database.string() + ": " + failure.what();
    return false;
  }

  // First each drawing's file, found and read, so that the register marks
  // those that cannot be drawn.
  dbase::Table& table = database->drawings();
  std::vector<fs::path> files;
  std::unique_ptr<Progress> progress;
  if (request.show_progress) progress = std::make_unique<Progress>("publish", 2 * static_cast<std::int64_t>(records.size()));
  std::int64_t done = 0;
  for (const std::int32_t record : records) {
    if (progress) progress->update(++done);
    const dbase::Status status = table.read_row(record);
    if (status != dbase::Status::ok) continue;  // deleted since the index was read
    PublishedDrawing drawing = row_of(table);
    if (!in_projects(drawing.project, request.projects)) continue;
    const std::string path_field(table.field_view(db::drawing_field::path));
    const auto project = projects.find(std::string(table.field_view(db::drawing_field::project)));
    const shell::ProjectDirectory directory = project != projects.end() ? project->second : shell::ProjectDirectory{};
    drawing.dos_path = shell::build_drawing_path(path_field, std::string(table.field_view(db::drawing_field::drawing_name)),
                                                 ".DWG", directory);
    const platform::ResolvedPath file = paths.resolve_existing(drawing.dos_path);
    fs::path host;
    std::error_code ignored;
    if (!file.ok() || !fs::is_regular_file(file.host, ignored)) {
      drawing.state = DrawingState::missing;
      drawing.problem = file.ok() ? "not a regular file" : std::string(platform::describe(file.error));
    } else if (const dwg::ReadResult read = dwg::read_drawing_file(file.host); !read.ok()) {
      drawing.state = DrawingState::unreadable;
      drawing.problem = read.error_text;
    } else {
      host = file.host;
    }
    report.drawings.push_back(std::move(drawing));
    files.push_back(host);
  }

  const PageSize page = pdf_page_size(request.settings);
  int next_page = register_page_count(report.drawings.size(), page) + 1;
  for (PublishedDrawing& drawing : report.drawings) {
    if (drawing.state == DrawingState::drawn) drawing.page = next_page++;
  }

  PdfMetadata metadata;
  metadata.title = request.office + " drawing set";
  metadata.subject = std::to_string(report.count(DrawingState::drawn)) + " drawings of " + request.database.string();
  std::unique_ptr<PdfDocument> document = PdfDocument::create(request.output, metadata, error);
  if (!document) return false;
  draw_register(*document, page, RegisterHeading{request.office, today(), request.labels}, report.drawings);
  document->add_bookmark(0, "Drawing register", 1);

  FontLibrary fonts(FontLibrary::kDefaultHersheyDirectory, dos_font_finder(paths));
  std::string bookmarked_project;
  int project_bookmark = 0;
  for (std::size_t i = 0; i < report.drawings.size(); ++i) {
    if (progress) progress->update(++done);
    PublishedDrawing& drawing = report.drawings[i];
    if (drawing.state != DrawingState::drawn) continue;
    if (!draw_page(files[i], request, fonts, paths, *document, drawing, report.warnings)) {
      // Changed since it was read: its page stays, with the reason on it.
      document->begin_page(page.width_pt, page.height_pt);
      document->text(36, 52, 12, gfx::cp437_to_utf8(drawing.dos_path) + " could not be read: " + drawing.problem);
    }
    const int drawn_page = document->page_number();
    if (drawing.project != bookmarked_project || project_bookmark == 0) {
      bookmarked_project = drawing.project;
      project_bookmark = document->add_bookmark(0, gfx::cp437_to_utf8(drawing.project), drawn_page);
    }
    const std::string title = drawing.lookup.empty() ? drawing.name : drawing.name + "  " + drawing.lookup;
    document->add_bookmark(project_bookmark, gfx::cp437_to_utf8(title), drawn_page);
  }
  report.pages = document->page_number();
  progress.reset();
  return document->finish(error);
}

}  // namespace tessary::da_ruve
