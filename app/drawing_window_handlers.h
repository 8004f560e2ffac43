// The drawing windows' " Save FVW " handler: the Fast View capture of the
// window under the name of its window record; and their plot handler
// (" Plot..." and the pop-up "Plot"), the plot of the window's view.
#pragma once

#include <string_view>

#include "db/drawing_record.h"
#include "plot/plot_command.h"
#include "view/drawing_window_ports.h"
#include "view/fast_view_capture.h"

namespace tessary::app {

class FastViewSaveHandler final : public view::FastViewSavePort {
 public:
  // `capture` must outlive the handler.
  explicit FastViewSaveHandler(view::FastViewCapture& capture) : capture_(capture) {}

  int save_fast_view(const view::DrawingWindowContext& context) override {
    return capture_.save_fvw(context.window, context.record);
  }

 private:
  view::FastViewCapture& capture_;
};

class PlotHandler final : public view::PlotPort {
 public:
  // `command` must outlive the handler.
  explicit PlotHandler(plot::PlotCommand& command) : command_(command) {}

  int plot(const view::DrawingWindowContext& context) override {
    return command_.plot(plot::PlotWindow{context.window, context.record.drawing_name, &context.view});
  }

 private:
  plot::PlotCommand& command_;
};

}  // namespace tessary::app
