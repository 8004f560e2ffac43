#include "plot/plot_command.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "plot/page_setup_files.h"
#include "plot/plot_file_check.h"
#include "plot/pen_file_names.h"
#include "plot/plot_setup_dialog.h"
#include "shell/alert_dialog.h"
#include "shell/message_texts.h"
#include "shell/station_check.h"

namespace tessary::plot {
namespace {

std::string_view warning_title() { return shell::message_lookup(shell::MessageText::warning_title); }

constexpr int kWidthPx = 520;
constexpr int kHeightPx = 110;
constexpr int kPlotFileLength = 50;
constexpr gfx::Rect kPlotFileBox{94, 36, 502, 56};
constexpr gfx::Rect kSetupBox{110, 74, 174, 96};
constexpr gfx::Rect kOkBox{230, 74, 286, 96};
constexpr gfx::Rect kCancelBox{340, 74, 404, 96};

std::string without_trailing_blanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string without_blanks_around(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return without_trailing_blanks(text.substr(start));
}

}  // namespace

std::string default_plot_file_name(std::string_view plot_directory, std::string_view drawing_name) {
  std::string name(plot_directory);
  if (name.empty() || name.back() != '\\') name += '\\';
  return name + without_trailing_blanks(drawing_name) + ".PLT";
}

int PlotCommand::plot(const PlotWindow& window) {
  if (window.view == nullptr) return 0;
  toolkit_.tk_window_select(tk::kMainWindow);
  if (!state_.page_setup_loaded) {
    state_.page_setup_name = kNoPageSetup;
    std::vector<std::string> defaulted;
    load_default_page_setup(paths_, settings_, state_, &defaulted);
    if (!defaulted.empty()) {
      toolkit_.tk_message(tk::kCentred, tk::kCentred, warning_title(),
                          non_finite_warning(settings_.plot_setup_file, defaulted));
    }
  }
  std::string file_name = default_plot_file_name(settings_.plot_file_directory, window.drawing_name);
  if (ask_plot_file(file_name)) {
    file_name = without_blanks_around(file_name);
    if (file_name.empty()) {
      toolkit_.tk_message(tk::kCentred, tk::kCentred, warning_title(), "No plot filename specified.\nAborting operation.");
    } else {
      plot_into(window, file_name);
    }
  }
  if (!window.handle.is_none()) toolkit_.tk_window_select(window.handle);
  return 0;
}

bool PlotCommand::ask_plot_file(std::string& file_name) {
  tk::Form form("Plot to File", kWidthPx, kHeightPx);
  const int field = form.add_edit("Plot File", kPlotFileBox, kPlotFileLength);
  const int setup = form.add_button("Setup", kSetupBox, 'S');
  const int ok = form.add_button("OK", kOkBox, 'O');
  form.add_button("Cancel", kCancelBox, 'C');
  form.set_text(field, file_name);
  form.set_focus(field);
  toolkit_.tk_box_open(form, tk::kCentred, tk::kCentred);
  int ended_by = toolkit_.tk_run_form(form);
  while (ended_by == setup) {
    PlotSetupDialog(toolkit_, paths_, settings_, state_).run();
    ended_by = toolkit_.tk_run_form(form);
  }
  toolkit_.tk_box_close(form);
  file_name = form.text(field);
  return ended_by == ok;
}

void PlotCommand::plot_into(const PlotWindow& window, const std::string& file_name) {
  toolkit_.tk_window_select(tk::kMainWindow);
  const platform::ResolvedPath resolved = paths_.resolve_for_create(file_name);
  std::error_code error;
  const std::filesystem::path directory = resolved.host.parent_path();
  if (!resolved.ok() || !std::filesystem::is_directory(directory.empty() ? "." : directory, error)) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, warning_title(), "Could not open plot file.\n Check name and path.");
    return;
  }
  if (!may_replace(resolved.host, file_name)) return;

  toolkit_.tk_notice_open(tk::kCentred, tk::kCentred, "Plotting to\n" + file_name + "\nPlease Wait");
  toolkit_.present();
  const drawing::PlotOutcome outcome =
      drawing::plot_view(*window.view, state_.settings, pen_file_paths(paths_, station_.name()), resolved.host);
  toolkit_.tk_notice_close();
  switch (outcome.status) {
    case drawing::PlotStatus::plotted: break;
    case drawing::PlotStatus::pen_file_not_created: {
      // Nothing was plotted: the empty file made to test the name goes too.
      std::error_code ignored;
      std::filesystem::remove(resolved.host, ignored);
      toolkit_.tk_message(tk::kCentred, tk::kCentred, warning_title(),
                          "Could not create pen file " + outcome.pen_file.filename().string() +
                              ".\nPlot abandoned.");
      break;
    }
    case drawing::PlotStatus::incomplete:
      toolkit_.tk_message(tk::kCentred, tk::kCentred, warning_title(),
                          "Plot incomplete.\n" + file_name + "\nholds only part of the drawing.");
      break;
    case drawing::PlotStatus::not_written:
      toolkit_.tk_message(tk::kCentred, tk::kCentred, warning_title(),
                          "Plot not written.\n" + file_name + "\nis as it was.");
      break;
  }
}

bool PlotCommand::may_replace(const std::filesystem::path& plot_file, const std::string& file_name) {
  std::vector<ProtectedFile> protected_files;
  for (const char* extension : {".DDB", ".NDX", ".PDB", ".TIM", ".CIO"}) {
    const platform::ResolvedPath database = paths_.resolve_existing(settings_.drawing_database + extension);
    if (database.ok()) protected_files.push_back({database.host, "a file of the drawing database"});
  }
  const platform::ResolvedPath configuration =
      paths_.resolve_existing(shell::startup_configuration_name(station_, std::getenv("TQ_CFG")));
  if (configuration.ok()) protected_files.push_back({configuration.host, "the station's configuration"});
  const platform::ResolvedPath page_setup = paths_.resolve_existing(settings_.plot_setup_file);
  if (page_setup.ok()) protected_files.push_back({page_setup.host, "the default page setup file"});

  const PlotFileCheck check = check_plot_file(plot_file, protected_files);
  switch (check.verdict) {
    case PlotFileVerdict::writable: return true;
    case PlotFileVerdict::ask_first:
      return shell::AlertDialog(toolkit_).ask(file_name + " holds no plot.", "Replace it?") == shell::AlertAnswer::yes;
    case PlotFileVerdict::refused:
      toolkit_.tk_message(tk::kCentred, tk::kCentred, warning_title(),
                          file_name + "\nis " + check.reason + ".\nNothing was plotted.");
      return false;
  }
  return false;
}

}  // namespace tessary::plot
