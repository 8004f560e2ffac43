// The command codes of a drawing window's event loop, and the view
// operations they stand for. The loop itself (menus, the pop-up menu, mouse
// drags) belongs to the drawing window; the codes that change the view
// without asking the user anything are carried out here.
#pragma once

#include <optional>

#include "view/display_module/drawing/drawing_view.h"

namespace tessary::drawing {

enum class ViewCommand : int {
  none = 0,
  pan = 257,            // the user drags a displacement
  zoom_window = 258,    // the user drags a rectangle
  zoom_in = 259,        // by 2
  zoom_out = 260,       // by 0.5
  extents = 261,
  close = 262,          // close the drawing and its window; ends the loop
  previous = 263,
  help = 264,           // the system's help handler
  refit = 265,          // refit to the window's size and redraw
  redraw = 266,
  end_loop = 267,
  plot = 269,           // the system's plot handler
  first_view = 270,
  go_on = 271,          // go on without redrawing
};

// The command of a handler's result code; nullopt for codes that are none.
std::optional<ViewCommand> view_command_from_code(int code);

enum class AfterCommand {
  redraw,   // the view changed (or a redraw was asked for): draw again
  nothing,  // nothing to draw
  needs_user,  // pan, zoom window: the window must ask for the drag first
  handled_by_window,  // close, help, plot, end of loop, refit: the window's own
};

// Carries out the view commands that need no input: zoom in, zoom out,
// extents, previous, first view and redraw. Previous with no earlier view
// leaves the view as it is and needs no redraw.
AfterCommand perform_view_command(DrawingView& view, ViewCommand command);

}  // namespace tessary::drawing
