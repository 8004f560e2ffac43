#include "view/fast_raster_descriptions.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "shell/message_texts.h"
#include "view/fast_raster_database_file.h"

namespace tessary::view {
namespace {

constexpr int kListRows = 7;
constexpr int kListWidth = 41;

std::string_view error_title() { return shell::message_lookup(shell::MessageText::error_title); }

}  // namespace

std::string FastRasterDescriptions::drawing_file(const db::DrawingRecord& record, std::string_view extension) {
  const db::ProjectRecord& current = store_.projects().current;
  if (platform::equal_ignoring_ascii_case(current.name, record.project)) {
    return store_.drawing_file_name(record, extension);
  }
  // A window's record of another project than the current record's: its
  // own project's directories, then the current record's project again.
  store_.look_up_project(record.project);
  const std::string file = store_.drawing_file_name(record, extension);
  store_.look_up_project(store_.current_record().project);
  return file;
}

void FastRasterDescriptions::read(const db::DrawingRecord& record) {
  descriptions_ = default_descriptions();
  const std::string file = drawing_file(record, ".FDB");
  const platform::ResolvedPath resolved = paths_.resolve_existing(file);
  if (!resolved.ok()) return;
  std::optional<DatabaseFileRead> read = read_database_file(resolved.host);
  if (!read) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, error_title(), "Could not open Fast Raster View database.");
    return;
  }
  descriptions_ = std::move(read->content.descriptions);
  for (int entry : read->content.missing_entries) {
    char text[64];
    std::snprintf(text, sizeof text, "%d file read Error %d", entry, read->error_number);
    toolkit_.tk_message(tk::kCentred, tk::kCentred, "Debug:", text);
  }
}

int FastRasterDescriptions::select_view_entry(const db::DrawingRecord& record) {
  read(record);
  std::unique_ptr<tk::ListBox> list =
      toolkit_.tk_list_create(kSelectViewTitle, kListRows, {}, kListWidth, tk::kDefaultButtonWidth, 0);
  if (!list) return -1;
  int first_visible = 0;
  int selected = 0;
  const tk::ListEnd end = toolkit_.tk_list_run(*list, descriptions_, kViewEntryCount, first_visible, selected);
  toolkit_.tk_free(list);
  if (end.button != 0 || selected < 0 || selected >= kViewEntryCount) return -1;
  return selected;
}

int FastRasterDescriptions::save(const db::DrawingRecord& record, int entry) {
  const platform::ResolvedPath resolved = paths_.resolve_for_create(drawing_file(record, ".FDB"));
  // The one entry described, over the file as it stands now: another
  // station's description saved since this one read the list is kept.
  std::optional<Descriptions> saved =
      resolved.ok() ? save_description(resolved.host, entry, descriptions_[entry]) : std::nullopt;
  if (!saved) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, error_title(), "Cannot save Fast Raster View Database");
    return -1;
  }
  descriptions_ = std::move(*saved);
  return 0;
}

}  // namespace tessary::view
