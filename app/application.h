// The application object: owns the run-long states of every subsystem and
// wires them together at start-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/stub_record_window.h"
#include "platform/dos_path.h"
#include "platform/expanded_memory.h"
#include "platform/plot_file_resident.h"
#include "shell/shell.h"
#include "shell/station.h"
#include "shell/ui_toolkit/toolkit.h"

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
  shell::Shell shell_;
  StubRecordWindow record_window_;
};

// Start-up steps before the toolkit, the toolkit's start and the
// application; returns the exit code for the refusals that end it early.
int run_tessary(int argc, char** argv);

}  // namespace tessary::app
