#include "view/fast_raster_descriptions.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "shell/drawing_path.h"
#include "shell/message_texts.h"

namespace tessary::view {
namespace {

constexpr int kListRows = 7;
constexpr int kListWidth = 41;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string_view error_title() { return shell::message_lookup(shell::MessageText::error_title); }

}  // namespace

std::string FastRasterDescriptions::drawing_file(const db::DrawingRecord& record, std::string_view extension) {
  const db::ProjectRecord& current = store_.projects().current;
  if (platform::equal_ignoring_ascii_case(current.name, record.project)) {
    return shell::build_drawing_path(record.path, record.drawing_name, extension, current.directory());
  }
  // A window's record of another project than the current record's: its
  // own project's directories, then the current record's project again.
  store_.look_up_project(record.project);
  const std::string file =
      shell::build_drawing_path(record.path, record.drawing_name, extension, store_.projects().current.directory());
  store_.look_up_project(store_.current_record().project);
  return file;
}

void FastRasterDescriptions::read(const db::DrawingRecord& record) {
  descriptions_ = default_descriptions();
  const std::string file = drawing_file(record, ".FDB");
  const platform::ResolvedPath resolved = paths_.resolve_existing(file);
  if (!resolved.ok()) return;
  std::unique_ptr<std::FILE, FileCloser> handle(std::fopen(resolved.host.c_str(), "rb"));
  if (!handle) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, error_title(), "Could not open Fast Raster View database.");
    return;
  }
  // The file is read no further than its 865 bytes.
  std::vector<std::uint8_t> bytes(kDatabaseBytes);
  errno = 0;
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), handle.get()));
  const int error_number = std::ferror(handle.get()) ? errno : 0;
  DatabaseRead content = decode_database(bytes);
  descriptions_ = std::move(content.descriptions);
  for (int entry : content.missing_entries) {
    char text[64];
    std::snprintf(text, sizeof text, "%d file read Error %d", entry, error_number);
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
  const int result = toolkit_.tk_list_run(*list, descriptions_, kViewEntryCount, first_visible, selected);
  toolkit_.tk_free(list);
  if (result != kListRows + 2 || selected < 0 || selected >= kViewEntryCount) return -1;
  return selected;
}

int FastRasterDescriptions::save(const db::DrawingRecord& record) {
  const platform::ResolvedPath resolved = paths_.resolve_for_create(drawing_file(record, ".FDB"));
  std::unique_ptr<std::FILE, FileCloser> handle(resolved.ok() ? std::fopen(resolved.host.c_str(), "wb") : nullptr);
  if (!handle) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, error_title(), "Cannot save Fast Raster View Database");
    return -1;
  }
  const auto bytes = encode_database(descriptions_);
  // Write errors are not reported.
  std::fwrite(bytes.data(), 1, bytes.size(), handle.get());
  return 0;
}

}  // namespace tessary::view
