// What a drawing window hands to the subsystems that act on its picture: the
// plotter (" Plot..." and the pop-up menu's "Plot") and the Fast View capture
// (" Save FVW "). The application wires their implementations; until one is
// wired the window says that the function is not available.
#pragma once

namespace tessary::db {
struct DrawingRecord;
}
namespace tessary::drawing {
class DrawingView;
}

namespace tessary::view {

// One open drawing window as a handler sees it. Valid for the call only.
struct DrawingWindowContext {
  int window = -1;                            // toolkit window handle
  int slot = 0;                               // drawing window slot 0..2
  drawing::DrawingView& view;                 // the drawing with its current view
  const db::DrawingRecord& record;            // the window record (copied at open)
};

class PlotPort {
 public:
  virtual ~PlotPort() = default;
  // Plots the window's drawing; the result is the window's next command
  // code (0 none, 266 redraw, ...).
  virtual int plot(const DrawingWindowContext& context) = 0;
};

class FastViewSavePort {
 public:
  virtual ~FastViewSavePort() = default;
  // Saves the window's picture into the drawing's Fast View files; the
  // result is the window's next command code (0 none).
  virtual int save_fast_view(const DrawingWindowContext& context) = 0;
};

}  // namespace tessary::view
