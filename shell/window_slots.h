// The window-slot table: the six windows besides the main window, each a
// toolkit window handle or -1 while it is not open, with the source titles
// that the AutoCAD hand-off lists and the Window menu's drawing-window texts.
// The Record window, drawing windows and raster windows write their own
// entries; the shell reads them.
#pragma once

#include <array>
#include <string>

#include "shell/ui_toolkit/window_handle.h"

namespace tessary::shell {

inline constexpr tk::WindowHandle kNoWindow = tk::kNoWindow;
inline constexpr int kEmptySlot = -1;
inline constexpr int kSourceTitleLength = 13;

// Order of the source titles.
enum class SourceTitle : int { fv = 0, drawing1 = 1, drawing2 = 2, drawing3 = 3, record = 4 };
inline constexpr int kSourceTitleCount = 5;

inline constexpr std::array<const char*, kSourceTitleCount> kInitialSourceTitles = {
    " FVW N/A      ", " DWG N/A      ", " DWG N/A      ", " DWG N/A      ", " REC N/A\t\t"};

inline constexpr std::array<const char*, 3> kInitialDrawingMenuTexts = {
    " Not Available 1", " Not Available 2", " Not Available 3"};

struct WindowSlotTable {
  tk::WindowHandle record_window = kNoWindow;
  tk::WindowHandle fv_window = kNoWindow;
  tk::WindowHandle fax_window = kNoWindow;
  std::array<tk::WindowHandle, 3> drawing_windows{kNoWindow, kNoWindow, kNoWindow};
  // -1 while the drawing window's slot holds no drawing.
  std::array<int, 3> drawing_slot_states{kEmptySlot, kEmptySlot, kEmptySlot};

  // At most 13 characters each; a title still containing "N/A" has no record
  // behind its window.
  std::array<std::string, kSourceTitleCount> source_titles{
      kInitialSourceTitles[0], kInitialSourceTitles[1], kInitialSourceTitles[2],
      kInitialSourceTitles[3], kInitialSourceTitles[4]};
  // Texts of the Window menu items 3..5.
  std::array<std::string, 3> drawing_menu_texts{
      kInitialDrawingMenuTexts[0], kInitialDrawingMenuTexts[1], kInitialDrawingMenuTexts[2]};

  std::string& source_title(SourceTitle which) {
    return source_titles[static_cast<std::size_t>(which)];
  }

  // What every configuration load does: drawing windows, their slots and the
  // two raster windows count as not open.
  void mark_views_not_open() {
    drawing_windows = {kNoWindow, kNoWindow, kNoWindow};
    drawing_slot_states = {kEmptySlot, kEmptySlot, kEmptySlot};
    fv_window = kNoWindow;
    fax_window = kNoWindow;
  }
};

}  // namespace tessary::shell
