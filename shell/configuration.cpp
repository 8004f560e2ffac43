#include "shell/configuration.h"

#include <cstdio>
#include <span>

#include "platform/dos_files.h"
#include "platform/user_files.h"
#include "shell/dos_text.h"
#include "shell/message_texts.h"

namespace tessary::shell {
namespace {

constexpr int kPromptX = 10;
constexpr int kPromptY = 20;
constexpr int kSavePromptY = 10;

// A configuration file is a few hundred bytes; whatever lies beyond this
// much is not read, so a wrong file name cannot exhaust the memory.
constexpr std::size_t kMaxConfigurationBytes = 1 << 20;

std::optional<std::string> read_file_bytes(const platform::DosPaths& paths,
                                           std::string_view dos_name) {
  const platform::ResolvedPath resolved = paths.resolve_existing(dos_name);
  if (!resolved.ok()) return std::nullopt;
  // A pipe or a device under the name is refused, never waited on.
  const platform::UniqueFile file = platform::open_regular_file(resolved.host);
  if (!file) return std::nullopt;
  std::string bytes(kMaxConfigurationBytes, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

std::optional<WindowGeometry> outer_geometry(const tk::Toolkit& toolkit, tk::WindowHandle handle) {
  if (handle == kNoWindow) return std::nullopt;
  const gfx::Rect outer = toolkit.tk_window_rect(handle, tk::WindowPart::outer);
  if (outer.empty()) return std::nullopt;
  return WindowGeometry{outer.left, outer.top, outer.width(), outer.height()};
}

}  // namespace

bool read_configuration_file(const platform::DosPaths& paths, std::string_view dos_name,
                             const Station& station, Settings& settings,
                             WindowSlotTable& slots) {
  reset_to_defaults(settings, station.padded_name());
  slots.mark_views_not_open();
  const std::optional<std::string> bytes = read_file_bytes(paths, dos_name);
  if (!bytes) return false;
  apply_configuration_text(settings, read_as_dos_text(*bytes));
  return true;
}

bool write_configuration_file(const platform::DosPaths& paths, std::string_view dos_name,
                              const Settings& settings, const OpenWindowGeometry& open) {
  const platform::ResolvedPath resolved = paths.resolve_for_create(dos_name);
  if (!resolved.ok()) return false;
  const std::string bytes = write_as_dos_text(configuration_text(settings, open));
  return platform::replace_file(
      resolved.host, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Configuration::Configuration(tk::Toolkit& toolkit, const platform::DosPaths& paths,
                             const Station& station, Settings& settings, WindowSlotTable& slots,
                             AlertBox& alert, std::string file_name)
    : toolkit_(toolkit),
      paths_(paths),
      station_(station),
      settings_(settings),
      slots_(slots),
      alert_(alert),
      load_name_(file_name),
      save_name_(std::move(file_name)) {}

void Configuration::close_forgotten_views() {
  // A load forgets every drawing and raster window; their toolkit windows
  // are freed with them, so none stays on screen without an owner.
  for (tk::WindowHandle handle : slots_.drawing_windows) {
    if (handle != kNoWindow) toolkit_.tk_window_destroy(handle);
  }
  for (tk::WindowHandle handle : {slots_.fv_window, slots_.fax_window}) {
    if (handle != kNoWindow) toolkit_.tk_window_destroy(handle);
  }
}

void Configuration::load(std::string_view dos_name) {
  close_forgotten_views();
  if (!read_configuration_file(paths_, dos_name, station_, settings_, slots_)) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, message_lookup(MessageText::error_title),
                        "Cannot find configuration file " + std::string(dos_name));
    toolkit_.tk_prompt(kPromptX, kPromptY, "Enter full file/path to TESY DRW file",
                       settings_.drawing_database, kPathPromptLength);
  }
  apply_colours();
  if (after_load_) after_load_();
}

void Configuration::load_from_prompt() {
  toolkit_.tk_prompt(kPromptX, kPromptY, "Enter full file/path to configuration file",
                     load_name_, kPathPromptLength);
  load(load_name_);
}

void Configuration::apply_colours() {
  toolkit_.tk_set_style_colour(tk::Style::dialog_text, settings_.alert_colour);
  toolkit_.tk_set_style_colour(tk::Style::selection, settings_.list_colour);
  toolkit_.tk_set_style_colour(tk::Style::title_text, settings_.frame_colour);
  toolkit_.tk_set_style_colour(tk::Style::normal_text, settings_.normal_colour);
}

OpenWindowGeometry Configuration::open_window_geometry() const {
  OpenWindowGeometry open;
  for (int i = 0; i < kDrawingWindowCount; ++i) {
    open.drawing_windows[i] = outer_geometry(toolkit_, slots_.drawing_windows[i]);
  }
  open.fv_window = outer_geometry(toolkit_, slots_.fv_window);
  open.fax_window = outer_geometry(toolkit_, slots_.fax_window);
  return open;
}

SaveStatus Configuration::save() {
  toolkit_.tk_prompt(kPromptX, kSavePromptY, "Configuration save File Name", save_name_,
                     kSaveNameLength);
  if (platform::file_exists(paths_, save_name_)) {
    // Only " No " keeps the file; Escape overwrites it.
    if (alert_.ask(save_name_, "already exists. Overwrite ?") == AlertAnswer::no) {
      return SaveStatus::kept_existing;
    }
  }
  if (!write_configuration_file(paths_, save_name_, settings_, open_window_geometry())) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, message_lookup(MessageText::error_title),
                        "Could not create configuration file.");
    return SaveStatus::cannot_create;
  }
  return SaveStatus::saved;
}

}  // namespace tessary::shell
