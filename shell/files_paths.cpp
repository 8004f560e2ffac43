#include "shell/files_paths.h"

#include <array>
#include <string>

namespace tessary::shell {
namespace {

constexpr int kRows = 5;
constexpr int kItemWidth = 34;
constexpr int kPromptX = 10;
constexpr int kPromptY = 20;

struct PathItem {
  const char* text;
  const char* prompt;
  std::string Settings::*setting;
};

const std::array<PathItem, 4> kPathItems = {{
    {" Set Drawing database file.    ", "Enter full file/path to drawing database",
     &Settings::drawing_database},
    {" Set AutoCAD script file path.", "Enter path for AutoCAD Script", &Settings::handoff_file},
    {" Set default plot setup file.", "Enter file/path for plot setup file.",
     &Settings::plot_setup_file},
    {" Set default path for Plot files.", "Enter default path for plot files.",
     &Settings::plot_file_directory},
}};

}  // namespace

void run_files_paths(tk::Toolkit& toolkit, Settings& settings, TablesPort* tables,
                     RecordWindowPort* record_window) {
  std::unique_ptr<tk::ListBox> list =
      toolkit.tk_list_create("Select Path/File to change : ", kRows, {}, kItemWidth,
                             tk::kDefaultButtonWidth, 0);
  if (!list) return;
  std::array<std::string, kPathItems.size()> texts;
  for (std::size_t i = 0; i < kPathItems.size(); ++i) texts[i] = kPathItems[i].text;
  int first_visible = 0;
  int selected = 0;
  const tk::ListEnd end = toolkit.tk_list_run(*list, texts, static_cast<int>(texts.size()),
                                              first_visible, selected);
  toolkit.tk_free(list);
  if (end.button != 0 || selected < 0 || selected >= static_cast<int>(kPathItems.size())) return;

  const PathItem& item = kPathItems[static_cast<std::size_t>(selected)];
  toolkit.tk_prompt(kPromptX, kPromptY, item.prompt, settings.*item.setting, kPathPromptLength);
  if (selected == 0) {
    if (tables != nullptr) {
      tables->close_tables();
      tables->reopen_drawing_database();
    }
    // Marked as not shown before it is shown: the reopened database may
    // start at the same record number, whose values must still be drawn.
    if (record_window != nullptr) {
      record_window->mark_not_shown();
      record_window->show_values();
    }
  }
}

}  // namespace tessary::shell
