// The application shell: start-up from the main window on, the main menu
// loop, and the end of the program. It owns the shell's run-long states (the
// settings, the window-slot table) and the abort; the windows above it are
// reached through the ports of shell/window_ports.h.
#pragma once

#include <string>

#include "platform/dos_path.h"
#include "platform/expanded_memory.h"
#include "platform/keyboard_buffer.h"
#include "platform/plot_file_resident.h"
#include "shell/acad_icon.h"
#include "shell/alert_dialog.h"
#include "shell/configuration.h"
#include "shell/main_menu.h"
#include "shell/plot_resident_reset.h"
#include "shell/settings.h"
#include "shell/shell_abort.h"
#include "shell/station.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_ports.h"
#include "shell/window_slots.h"

namespace tessary::shell {

inline constexpr char kRecordWindowFailure[] =
    "Terminated because Record window could not be displayed.";

struct ShellPorts {
  RecordWindowPort* record_window = nullptr;
  DrawingWindowsPort* drawing_windows = nullptr;
  RasterWindowsPort* raster_windows = nullptr;
  HandOffPort* hand_off = nullptr;
  TablesPort* tables = nullptr;
  LastCheckoutPort* last_checkout = nullptr;
};

class Shell {
 public:
  // Every reference must outlive the shell. `configuration_name` is the file
  // loaded at start-up (see startup_configuration_name).
  Shell(tk::Toolkit& toolkit, const platform::DosPaths& paths, Station station, StartMode mode,
        std::string configuration_name, platform::PlotFileResident& plot_resident,
        const platform::ExpandedMemory& expanded_memory);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Wires the subsystems above the shell; call before start().
  void set_ports(const ShellPorts& ports);

  // Start-up from the main window to the Record window; an unopened Record
  // window ends the program through the abort with code 1.
  void start();
  // The main menu loop; ends only with the program.
  [[noreturn]] void run_main_loop();
  // Quit: resets the plot-file resident, closes the tables, deletes the
  // hand-off file, hands the (empty) keyboard buffer over and ends with
  // "Thank you for using Tessary." and code 0.
  [[noreturn]] void quit();

  // Run-long states other subsystems read and write.
  Settings& settings() { return settings_; }
  WindowSlotTable& window_slots() { return slots_; }
  ProgramAbort& program_abort() { return abort_; }
  AlertBox& alert() { return alert_; }
  PlotResidentReset& plot_reset() { return plot_reset_; }
  Configuration& configuration() { return configuration_; }
  const Station& station() const { return station_; }
  StartMode start_mode() const { return mode_; }
  const AcadIcon& acad_icon() const { return icon_; }
  // The BIOS keyboard buffer that the hand-off types into; every way out
  // hands it over to the environment.
  platform::KeyboardBuffer& keyboard() { return keyboard_; }
  tk::WindowHandle main_window() const { return main_window_; }

 private:
  void dispatch(int bar, int item);
  void run_file_item(int item);
  void run_window_item(int item);
  // Escape or a click outside the menus: the window under the mouse runs,
  // or the icon starts the hand-off.
  void resolve_click_outside();
  void window_not_available();
  void make_main_window_current();

  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  Station station_;
  StartMode mode_;
  const platform::ExpandedMemory& expanded_memory_;
  Settings settings_;
  WindowSlotTable slots_;
  platform::KeyboardBuffer keyboard_;
  AlertDialog alert_;
  PlotResidentReset plot_reset_;
  ShellProgramAbort abort_;
  Configuration configuration_;
  MainMenu menu_;
  AcadIcon icon_;
  ShellPorts ports_;
  tk::WindowHandle main_window_ = tk::kMainWindow;
};

}  // namespace tessary::shell
