// Before every way out of the program the plot-file resident is pointed back
// at the directory of the last drawing handed to AutoCAD.
#pragma once

#include "platform/plot_file_resident.h"
#include "shell/window_ports.h"

namespace tessary::shell {

class PlotResidentReset {
 public:
  // `resident` must outlive this object.
  explicit PlotResidentReset(platform::PlotFileResident& resident) : resident_(resident) {}
  PlotResidentReset(const PlotResidentReset&) = delete;
  PlotResidentReset& operator=(const PlotResidentReset&) = delete;

  // Wired once the drawing store exists; without it the reset does nothing.
  void set_last_checkout(LastCheckoutPort* last_checkout) { last_checkout_ = last_checkout; }

  // Gives the resident the last check-out's drawing directory. A call from
  // inside the reset itself (an abort while reading the record) does nothing.
  void reset();

  platform::PlotFileResident& resident() { return resident_; }

 private:
  platform::PlotFileResident& resident_;
  LastCheckoutPort* last_checkout_ = nullptr;
  bool running_ = false;
};

}  // namespace tessary::shell
