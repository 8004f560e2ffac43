#include "view/display_module/drawing/view_commands.h"

namespace tessary::drawing {

std::optional<ViewCommand> view_command_from_code(int code) {
  switch (code) {
    case 257: case 258: case 259: case 260: case 261: case 262: case 263: case 264:
    case 265: case 266: case 267: case 269: case 270: case 271:
      return static_cast<ViewCommand>(code);
    default:
      return std::nullopt;
  }
}

AfterCommand perform_view_command(DrawingView& view, ViewCommand command) {
  switch (command) {
    case ViewCommand::zoom_in: view.zoom_in(); return AfterCommand::redraw;
    case ViewCommand::zoom_out: view.zoom_out(); return AfterCommand::redraw;
    case ViewCommand::extents: view.extents(); return AfterCommand::redraw;
    case ViewCommand::previous: return view.previous() ? AfterCommand::redraw : AfterCommand::nothing;
    case ViewCommand::first_view: view.first(); return AfterCommand::redraw;
    case ViewCommand::redraw: return AfterCommand::redraw;
    case ViewCommand::pan: case ViewCommand::zoom_window: return AfterCommand::needs_user;
    case ViewCommand::none: case ViewCommand::go_on: return AfterCommand::nothing;
    default: return AfterCommand::handled_by_window;
  }
}

}  // namespace tessary::drawing
