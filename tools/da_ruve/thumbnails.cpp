#include "tools/da_ruve/thumbnails.h"

#include <map>
#include <memory>
#include <optional>

#include "db/layouts/table_layouts.h"
#include "shell/drawing_path.h"
#include "shell/settings.h"
#include "shell/ui_toolkit/graphics/screen_surface.h"
#include "shell/ui_toolkit/window.h"
#include "tools/da_ruve/drawing_database.h"
#include "tools/da_ruve/project_directories.h"
#include "tools/da_ruve/progress.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/drawing_view.h"
#include "view/display_module/drawing/font_library.h"
#include "view/display_module/drawing/renderer.h"
#include "view/display_module/dwg/dwg_reader.h"
#include "view/drawing_wallet.h"
#include "view/fast_view_files.h"
#include "view/fast_view_wallet.h"

namespace tessary::da_ruve {
namespace {

// The wallet file of one drawing read from `drawing_file`.
std::vector<std::uint8_t> wallet_of(const dwg::Drawing& drawing, const std::filesystem::path& drawing_file,
                                    const platform::DosPaths& paths, drawing::FontLibrary& fonts) {
  const drawing::DisplaySettings settings;
  drawing::ExternalReferenceFiles references(drawing_file.parent_path(), &paths);
  return view::drawn_wallet_file(drawing, fonts, settings, &references);
}

}  // namespace

bool write_wallet_of(const dwg::Drawing& drawing, const std::filesystem::path& drawing_file,
                     const std::string& dos_wallet, const platform::DosPaths& paths, drawing::FontLibrary& fonts,
                     std::string& problem) {
  const std::vector<std::uint8_t> wallet = wallet_of(drawing, drawing_file, paths, fonts);
  const platform::ResolvedPath target = paths.resolve_for_create(dos_wallet);
  if (!target.ok() || view::write_file_bytes(target.host, wallet) != 0) {
    problem = dos_wallet + ": cannot be written";
    return false;
  }
  return true;
}

bool write_thumbnails(const std::filesystem::path& name, const platform::DosPaths& paths, bool force,
                      bool show_progress, ThumbnailReport& report, std::string& error) {
  auto database = DrawingDatabase::open(name, error);
  if (!database) return false;
  std::map<std::string, shell::ProjectDirectory> projects;
  if (!read_projects(database->projects(), projects, error)) return false;
  dbase::Table& table = database->drawings();
  const auto count = table.record_count();
  if (count.status != dbase::Status::ok) {
    error = table.path().string() + ": " + status_text(count.status);
    return false;
  }
  drawing::FontLibrary fonts(drawing::FontLibrary::kDefaultHersheyDirectory, drawing::dos_font_finder(paths));
  std::unique_ptr<Progress> progress;
  if (show_progress) progress = std::make_unique<Progress>("thumbnails", count.count);
  for (std::int32_t record = 1; record <= count.count; ++record) {
    if (progress) progress->update(record);
    const dbase::Status status = table.read_row(record);
    if (status == dbase::Status::deleted) continue;
    if (status != dbase::Status::ok) {
      error = table.path().string() + " row " + std::to_string(record) + ": " + status_text(status);
      return false;
    }
    const std::string drawing_name(table.field_view(db::drawing_field::drawing_name));
    const std::string path_field(table.field_view(db::drawing_field::path));
    const auto project = projects.find(std::string(table.field_view(db::drawing_field::project)));
    const shell::ProjectDirectory directory = project != projects.end() ? project->second : shell::ProjectDirectory{};
    const std::string dos_drawing = shell::build_drawing_path(path_field, drawing_name, ".DWG", directory);
    const std::string dos_wallet = shell::build_drawing_path(path_field, drawing_name, view::fast_view_extension(0), directory);

    const platform::ResolvedPath drawing_file = paths.resolve_existing(dos_drawing);
    if (!drawing_file.ok() || !std::filesystem::is_regular_file(drawing_file.host)) {
      report.missing.push_back(dos_drawing);
      continue;
    }
    // A wallet is kept only when it is whole: a torn or damaged one (a
    // killed run's) is made again.
    const platform::ResolvedPath existing_wallet = paths.resolve_existing(dos_wallet);
    if (!force && existing_wallet.ok() && view::is_whole_fast_view_file(existing_wallet.host, gfx::DeviceFacts{})) {
      ++report.kept;
      continue;
    }
    const dwg::ReadResult read = dwg::read_drawing_file(drawing_file.host);
    if (!read.ok()) {
      report.unreadable.push_back(dos_drawing + ": " + read.error_text);
      continue;
    }
    std::string problem;
    if (!write_wallet_of(*read.drawing, drawing_file.host, dos_wallet, paths, fonts, problem)) {
      report.not_written.push_back(problem);
      continue;
    }
    ++report.written;
  }
  return true;
}

}  // namespace tessary::da_ruve
