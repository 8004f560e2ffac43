// The shell's view of the subsystems above it. The main loop, start-up and
// the program's ends reach the Record window, the drawing and raster
// windows, the AutoCAD hand-off and the drawing store only through these
// interfaces; the application object wires their implementations.
#pragma once

#include <optional>
#include <string>

namespace tessary::shell {

class RecordWindowPort {
 public:
  virtual ~RecordWindowPort() = default;
  // Opens the Record window at the configured place (which opens the drawing
  // record store); false when it could not be displayed.
  virtual bool create() = 0;
  // Runs the Record window's own menu loop until Escape or a click outside.
  virtual void run() = 0;
  // Redraws the window's values from the current record.
  virtual void show_values() = 0;
  // Forgets which record is on display, so the next show redraws in full.
  virtual void mark_not_shown() = 0;
};

class DrawingWindowsPort {
 public:
  virtual ~DrawingWindowsPort() = default;
  // Start-up: prepares the drawing display.
  virtual void initialise() = 0;
  // Runs drawing window `index` (0..2)'s event loop.
  virtual void run(int index) = 0;
};

class RasterWindowsPort {
 public:
  virtual ~RasterWindowsPort() = default;
  virtual void run_fv_window() = 0;
  virtual void run_fax_window() = 0;
};

class HandOffPort {
 public:
  virtual ~HandOffPort() = default;
  // The AutoCAD hand-off; returns when it was refused or cancelled, and ends
  // the program itself when it completes.
  virtual void run() = 0;
};

class TablesPort {
 public:
  virtual ~TablesPort() = default;
  // Closes the drawing and project tables (safe when they are not open).
  virtual void close_tables() = 0;
  // Opens the drawing database named by the current DRWP setting.
  virtual void reopen_drawing_database() = 0;
};

class LastCheckoutPort {
 public:
  virtual ~LastCheckoutPort() = default;
  // The drawing directory (DOS form, ending with a backslash) of the last
  // handed-over drawing: the check-out file's record read into the current
  // record and its path field built into a directory. std::nullopt when
  // there is no check-out or its row is marked deleted.
  virtual std::optional<std::string> last_checkout_directory() = 0;
};

}  // namespace tessary::shell
