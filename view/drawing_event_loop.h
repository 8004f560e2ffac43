// A drawing window's event loop: it performs the first command, then waits
// for the user. A menu selection found in the window's dispatch table calls
// its handler, whose result is the next command; the right button opens the
// module's pop-up menu; a press on the title bar moves the window; a press
// outside the window, or Escape, ends the loop with the drawing left open.
// Beyond the menus: the wheel zooms about the point under the cursor, the
// middle button drags a pan, + and - zoom in and out, and F1 asks for help.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shell/ui_toolkit/toolkit.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/view_commands.h"
#include "view/open_drawing.h"

namespace tessary::view {

struct LoopEnd {
  bool closed = false;         // command 262: the drawing and its window go
  bool redraw_failed = false;  // a redraw left part of the drawing out
};

// The pop-up menu's items and the commands they stand for.
inline constexpr int kPopUpCommands[] = {258, 257, 263, 261, 259, 270, 260, 269};

// Each wheel notch zooms by this factor.
inline constexpr double kWheelZoomFactor = 1.25;

class DrawingEventLoop {
 public:
  // Everything passed must outlive the loop. `font_path` is the TFPT text.
  DrawingEventLoop(tk::Toolkit& toolkit, OpenDrawing& open, drawing::DisplaySettings& settings,
                   const std::string& font_path, const std::function<int(tk::WindowHandle)>& help,
                   const std::function<int(tk::WindowHandle)>& plot);

  LoopEnd run(int first_command);

 private:
  enum class Next { go_on, end };

  // Carries out `code`; sets `code` to the command that follows (0 none).
  Next perform(int& code);
  // Waits for the user; the command to perform next (0 none), or end.
  Next wait_for_user(int& code);
  // An event read at rest (also a press the menu bar gave back).
  Next handle(const tk::Event& event, int& code);
  Next run_menu_bar(int& code);
  int run_pop_up();
  bool pick_pan(std::optional<std::pair<gfx::Point, tk::MouseButton>> held = {});
  bool pick_zoom_window();
  void zoom_about(gfx::Point at, int steps);
  void redraw();
  gfx::Rect area() const { return toolkit_.tk_window_rect(open_.window, tk::WindowPart::drawing_area); }

  tk::Toolkit& toolkit_;
  OpenDrawing& open_;
  drawing::DisplaySettings& settings_;
  const std::string& font_path_;
  const std::function<int(tk::WindowHandle)>& help_;
  const std::function<int(tk::WindowHandle)>& plot_;
  tk::Menu pop_up_;
  LoopEnd end_;
};

}  // namespace tessary::view
