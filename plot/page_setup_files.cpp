#include "plot/page_setup_files.h"

#include <new>
#include <string>
#include <vector>

#include "platform/file_search.h"
#include "plot/plot_settings_file.h"

namespace tessary::plot {
namespace {

constexpr int kSaveNameLength = 12;
constexpr int kListRows = 7;
constexpr int kListWidthChars = 14;

bool all_blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

std::string non_finite_warning(std::string_view file_name, const std::vector<std::string>& defaulted) {
  std::string names;
  for (const std::string& name : defaulted) names += (names.empty() ? "" : ", ") + name;
  return std::string(file_name) + ": not a number:\n" + names + ".\nThe defaults are taken.";
}

bool load_default_page_setup(const platform::DosPaths& paths, const shell::Settings& settings,
                             PlotState& state, std::vector<std::string>* defaulted) {
  if (settings.plot_setup_file.empty()) return false;
  const platform::ResolvedPath resolved = paths.resolve_existing(settings.plot_setup_file);
  if (!resolved.ok()) return false;
  const std::optional<drawing::PlotSettings> read = read_page_setup_file(resolved.host, defaulted);
  if (!read) return false;
  state.settings = *read;
  state.page_setup_name = settings.plot_setup_file;
  state.page_setup_loaded = true;
  return true;
}

bool PageSetupFiles::save() {
  std::string name;
  if (toolkit_.tk_prompt(tk::kCentred, tk::kCentred, "Save Name", name, kSaveNameLength) != 1) return false;
  const std::string file_name = name + ".PSC";
  // A name of blanks names no file; DOS refuses to create it, and so do we.
  const platform::ResolvedPath resolved =
      all_blank(name) ? platform::ResolvedPath{{}, platform::PathError::empty_path}
                      : paths_.resolve_for_create(file_name);
  if (!resolved.ok() || !write_page_setup_file(resolved.host, state_.settings)) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, "Error:", "Cannot save Page Setup Configuration");
    return false;
  }
  state_.page_setup_name = file_name;
  state_.page_setup_loaded = true;
  settings_.plot_setup_file = file_name;
  return true;
}

bool PageSetupFiles::load() {
  std::vector<std::string> names;
  try {
    platform::FileSearch search(paths_, "*.PSC");
    while (const std::optional<platform::FoundFile> found = search.next()) names.push_back(found->name);
  } catch (const std::bad_alloc&) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, "Error:", "Internal error - Out of memory");
    return false;
  }
  if (names.empty()) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, "Message:", "No Page Setup files found.");
    return false;
  }
  std::unique_ptr<tk::ListBox> list =
      toolkit_.tk_list_create("Plot Setup Files", kListRows, {}, kListWidthChars, tk::kDefaultButtonWidth, 0);
  if (!list) return false;
  int first_visible = 0;
  int selected = 0;
  const tk::ListEnd end =
      toolkit_.tk_list_run(*list, names, static_cast<int>(names.size()), first_visible, selected);
  toolkit_.tk_free(list);
  if (end.button != 0) return false;
  const std::string& chosen = names[static_cast<std::size_t>(selected)];
  const platform::ResolvedPath resolved = paths_.resolve_existing(chosen);
  if (!resolved.ok()) return false;
  std::vector<std::string> defaulted;
  const std::optional<drawing::PlotSettings> read = read_page_setup_file(resolved.host, &defaulted);
  if (!read) return false;
  if (!defaulted.empty()) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, "Warning:", non_finite_warning(chosen, defaulted));
  }
  state_.settings = *read;
  state_.page_setup_name = chosen;
  state_.page_setup_loaded = true;
  return true;
}

}  // namespace tessary::plot
