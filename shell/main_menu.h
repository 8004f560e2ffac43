// The main window's menu bar: File, Window and Exit with their pull-downs.
#pragma once


#include "shell/station.h"
#include "shell/ui_toolkit/menu.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_slots.h"

namespace tessary::shell {

enum class MainBar : int { file = 0, window = 1, exit = 2 };

enum class FileItem : int { load_config = 0, save_config = 1, about = 2, files_paths = 3,
                            memory_status = 4 };
enum class WindowItem : int { main_menu = 0, record_display = 1, fast_raster = 2,
                              drawing1 = 3, drawing2 = 4, drawing3 = 5 };
enum class ExitItem : int { use_drawing = 0, quit = 1 };

class MainMenu {
 public:
  // Builds the bar and the three pull-downs; " Use drawing... " cannot be
  // chosen in DOS mode.
  explicit MainMenu(StartMode mode);
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // Lays the menus out and attaches the pull-downs, once.
  void lay_out(tk::Toolkit& toolkit);
  // Takes the drawing windows' item texts from the slot table.
  void update_window_items(const WindowSlotTable& slots);

  tk::Menu& bar() { return bar_; }
  tk::Menu& file() { return file_; }
  tk::Menu& window() { return window_; }
  tk::Menu& exit() { return exit_; }

 private:
  tk::Menu bar_;
  tk::Menu file_;
  tk::Menu window_;
  tk::Menu exit_;
};

}  // namespace tessary::shell
