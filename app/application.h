// The application object: owns the run-long states of every subsystem and
// wires them together at start-up.
#pragma once

#include <memory>
#include <string>

#include "db/check_in.h"
#include "db/check_in_note_form.h"
#include "db/hand_off_store_port.h"
#include "db/project_record.h"
#include "db/project_store.h"
#include "db/record_edit_dialog.h"
#include "db/record_store.h"
#include "db/store_shell_ports.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/expanded_memory.h"
#include "platform/plot_file_resident.h"
#include "plot/plot_command.h"
#include "plot/plot_state.h"
#include "record/record_window.h"
#include "search/searches.h"
#include "shell/hand_off.h"
#include "shell/shell.h"
#include "shell/station.h"
#include "shell/ui_toolkit/toolkit.h"
#include "view/fast_raster_descriptions.h"
#include "view/fast_raster_viewer.h"
#include "view/fast_view_capture.h"
#include "view/drawing_windows.h"
#include "view/fast_view_files.h"

namespace tessary::app {

class Application {
 public:
  // `toolkit` is started already; `paths` must outlive the application.
  Application(std::unique_ptr<tk::Toolkit> toolkit, const platform::DosPaths& paths,
              shell::Station station, shell::StartMode mode, std::string configuration_name);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start-up and the main loop; ends only with the program.
  [[noreturn]] void run();

 private:
  std::unique_ptr<tk::Toolkit> toolkit_;
  platform::NoPlotFileResident plot_resident_;
  platform::NoExpandedMemory expanded_memory_;
  platform::SystemClock clock_;
  shell::Shell shell_;

  // The drawing database: the store with its project state, the check-in
  // and the store's dialogs.
  db::ProjectState projects_;
  db::ToolkitStoreMessages store_messages_;
  db::CheckInNoteForm note_form_;
  db::RecordStore store_;
  db::CheckIn check_in_;
  db::StoreTablesPort tables_port_;
  db::StoreLastCheckoutPort last_checkout_port_;
  db::ProjectStore project_store_;
  db::RecordEditDialog edit_dialog_;

  record::RecordWindow record_window_;
  search::Searches searches_;

  // Fast View files: the thumbnail's and the viewer's reads, the capture
  // of a drawing window, the Fast Raster viewer and its descriptions.
  view::FastViewFiles fast_view_files_;
  view::FastRasterDescriptions fast_raster_descriptions_;
  view::FastRasterViewer fast_raster_viewer_;
  view::FastViewCapture fast_view_capture_;
  // Plotting: the plot settings record of the run and the plot command.
  plot::PlotState plot_state_;
  plot::PlotCommand plot_command_;
  // The drawing windows, which capture and plot their pictures.
  view::DrawingWindows drawing_windows_;

  // The AutoCAD hand-off.
  db::StoreHandOffPort hand_off_store_;
  shell::HandOff hand_off_;
};

// The start-up steps before the toolkit, the toolkit's start and the
// application; returns the exit code of the refusals that end it early.
int run_tessary(int argc, char** argv);

}  // namespace tessary::app
