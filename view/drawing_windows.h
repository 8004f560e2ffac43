// The three drawing window slots: each window is created on its slot's
// first open and kept for the run (closing only hides it), opens the
// current record's drawing through the display module, and answers its
// menus through the shared dispatch table. The slots' rectangles are the
// settings "A1" to "A3"; each slot keeps the record it was opened from.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "db/drawing_record.h"
#include "db/record_store.h"
#include "db/window_record_source.h"
#include "platform/dos_path.h"
#include "plot/plot_command.h"
#include "shell/settings.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_ports.h"
#include "shell/window_slots.h"
#include "view/drawing_menus.h"
#include "view/drawing_module.h"
#include "view/fast_view_capture.h"

namespace tessary::view {

inline constexpr int kDrawingWindowMinimumPx = 80;
inline constexpr char kNotAvailableMenuText[] = " Not Available ";
inline constexpr char kDisplayInitFailed[] = "Display module init failed.";
inline constexpr char kHelpNotAvailable[] = "Help not available.";
inline constexpr char kNothingLoaded[] = "No drawing loaded.";

struct DrawingSlot {
  tk::WindowHandle window = shell::kNoWindow;  // created on the first open, kept for the run
  bool maximized = false;                      // enlarged to the whole screen by " MinMax "
  bool has_record = false;                     // a record was copied at an open
  db::DrawingRecord record;                    // the window record
  int views_row = 0;                           // where the Views list was left
  DrawingMenus menus;
};

class DrawingTableLists;

class DrawingWindows final : public shell::DrawingWindowsPort, public db::WindowRecordSource {
 public:
  // Every reference must outlive the object. " Save FVW " captures through
  // `capture`; " Plot..." and the pop-up "Plot" plot through `plotter`.
  DrawingWindows(tk::Toolkit& toolkit, const platform::DosPaths& paths, shell::Settings& settings,
                 shell::WindowSlotTable& slots, db::RecordStore& store, FastViewCapture& capture,
                 plot::PlotCommand& plotter);
  ~DrawingWindows() override;
  DrawingWindows(const DrawingWindows&) = delete;
  DrawingWindows& operator=(const DrawingWindows&) = delete;

  // shell::DrawingWindowsPort
  void initialise() override;
  void run(int index) override { open(index); }

  // Opens drawing window `slot` for the current record, or runs it again
  // when it holds a drawing; returns when its event loop ends.
  void open(int slot);
  // The "Display Preferences" dialog.
  void display_preferences();
  // A configuration load has freed the drawing windows: their drawings are
  // closed and the Window menu says they are not available.
  void forget_windows();

  // db::WindowRecordSource: the records behind drawing windows 1 to 3.
  const db::DrawingRecord* window_record(shell::SourceTitle source) const override;

  DrawingModule& module() { return module_; }
  const DrawingSlot& slot(int index) const { return slots_[static_cast<std::size_t>(index)]; }
  const MenuDescriptor& descriptor() const { return descriptor_; }

 private:
  void build_descriptor();
  int slot_of(tk::WindowHandle window) const;
  shell::WindowGeometry& stored(int slot) { return settings_.drawing_windows[static_cast<std::size_t>(slot)]; }
  void set_titles(int slot, int width_px);
  void restore_stored_rect(int slot);
  void show_nothing_loaded(int slot);
  // The slots whose windows a configuration load freed (now reset).
  std::vector<int> drop_stale_windows();

  // The handlers of the dispatch table.
  int move(tk::WindowHandle window);
  int resize(tk::WindowHandle window);
  int min_max(tk::WindowHandle window);
  int close(tk::WindowHandle window);
  int save_fast_view(tk::WindowHandle window);
  int plot(tk::WindowHandle window);
  int set_view_point(tk::WindowHandle window);
  int help(tk::WindowHandle window);

  tk::Toolkit& toolkit_;
  const platform::DosPaths& paths_;
  shell::Settings& settings_;
  shell::WindowSlotTable& table_;
  db::RecordStore& store_;
  DrawingModule module_;
  std::array<DrawingSlot, shell::kDrawingWindowCount> slots_;
  MenuDescriptor descriptor_;
  FastViewCapture& capture_;
  plot::PlotCommand& plotter_;
  std::unique_ptr<DrawingTableLists> lists_;
};

}  // namespace tessary::view
