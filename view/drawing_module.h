// The display module as the drawing windows use it: initialise, the display
// settings, open a drawing into a window with its menu descriptor, run the
// window's event loop from a first command, the view point, and the open
// drawing behind a window (for the table lists). Up to eight drawings are
// open at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "shell/ui_toolkit/toolkit.h"
#include "view/display_module/drawing/display_settings.h"
#include "view/display_module/drawing/font_library.h"
#include "view/drawing_menus.h"
#include "view/open_drawing.h"

namespace tessary::view {

inline constexpr int kOpenDrawingCapacity = 8;
inline constexpr char kTooManyDrawingsText[] = "Too Many Open Drawings";

class DrawingModule {
 public:
  // Everything passed must outlive the module; `font_path` is the text kept
  // under "TFPT", which the settings' font path follows at every redraw.
  DrawingModule(tk::Toolkit& toolkit, const platform::DosPaths& paths, const std::string& font_path);
  DrawingModule(const DrawingModule&) = delete;
  DrawingModule& operator=(const DrawingModule&) = delete;

  // Empties the table of open drawings.
  void initialise();
  // The settings record: read at every redraw.
  drawing::DisplaySettings& settings() { return settings_; }

  // Reads the drawing `file` (the host file of `dos_path`, which the drawing
  // window has found) for `window`: 0 when it was read, 1 when not (after a
  // box titled "ERROR" with the module's own text). A drawing already open
  // in the window is closed first.
  int open_drawing(const std::string& dos_path, const std::filesystem::path& file, tk::WindowHandle window, tk::Menu& bar,
                   const MenuDescriptor& descriptor);
  // The window's event loop from `first_command`: 0, or 1 when a redraw
  // failed (a drawing too large to draw in full) or no drawing is open.
  int run_window(tk::WindowHandle window, int first_command);
  // Closes the window's drawing (if any); the window stays as it is.
  void close_drawing(tk::WindowHandle window);
  // Closes every drawing whose window is not one of `windows`.
  void close_drawings_except(const std::vector<tk::WindowHandle>& windows);

  OpenDrawing* find(tk::WindowHandle window);
  std::optional<drawing::Vector3> view_point(tk::WindowHandle window);
  void set_view_point(tk::WindowHandle window, drawing::Vector3 direction);

  // The system's handlers for command 264 (help) and 269 (plot); each takes
  // the window and gives the next command code.
  void set_help_handler(std::function<int(tk::WindowHandle)> handler) { help_ = std::move(handler); }
  void set_plot_handler(std::function<int(tk::WindowHandle)> handler) { plot_ = std::move(handler); }

  tk::Toolkit& toolkit() { return toolkit_; }

 private:
  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  const std::string& font_path_;
  drawing::DisplaySettings settings_;
  drawing::FontLibrary fonts_;
  std::vector<std::unique_ptr<OpenDrawing>> open_;
  std::function<int(tk::WindowHandle)> help_;
  std::function<int(tk::WindowHandle)> plot_;
};

}  // namespace tessary::view
