// The plot and Fast View handlers of a drawing window before plotting and
// Fast View are wired: a message box says the function is not available.
#pragma once

#include "shell/ui_toolkit/toolkit.h"
#include "view/drawing_window_ports.h"

namespace tessary::view {

inline constexpr char kPlottingNotAvailable[] = "Plotting is not available.";
inline constexpr char kFastViewNotAvailable[] = "Fast View is not available.";

class NoPlotting final : public PlotPort {
 public:
  explicit NoPlotting(tk::Toolkit& toolkit) : toolkit_(toolkit) {}
  int plot(const DrawingWindowContext& context) override;

 private:
  tk::Toolkit& toolkit_;
};

class NoFastViewSave final : public FastViewSavePort {
 public:
  explicit NoFastViewSave(tk::Toolkit& toolkit) : toolkit_(toolkit) {}
  int save_fast_view(const DrawingWindowContext& context) override;

 private:
  tk::Toolkit& toolkit_;
};

}  // namespace tessary::view
