// The Fast Raster viewer: one Fast View file of the current record's drawing
// in a window of its own, "Fast Raster View", captioned with the drawing name
// and the image's description, with a Control menu to move, resize and close
// it. The FAX kind ("Fax Display", the drawing's .FAX file in the same
// format) shares the code; no menu opens it.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "db/drawing_record.h"
#include "db/record_store.h"
#include "db/window_record_source.h"
#include "shell/settings.h"
#include "shell/ui_toolkit/toolkit.h"
#include "shell/window_ports.h"
#include "shell/window_slots.h"
#include "view/fast_raster_descriptions.h"
#include "view/fast_view_files.h"

namespace tessary::view {

enum class RasterKind : int { fast_view = 0, fax = 1 };

inline constexpr char kFastRasterTitle[] = "Fast Raster View";
inline constexpr char kFaxTitle[] = "Fax Display";

struct RasterViewerParts {
  tk::Toolkit& toolkit;
  const shell::Settings& settings;
  shell::WindowSlotTable& slots;
  db::RecordStore& store;
  FastViewFiles& files;
  FastRasterDescriptions& descriptions;
};

class FastRasterViewer final : public shell::RasterWindowsPort, public db::WindowRecordSource {
 public:
  // Every reference must outlive the viewer.
  explicit FastRasterViewer(const RasterViewerParts& parts);
  FastRasterViewer(const FastRasterViewer&) = delete;
  FastRasterViewer& operator=(const FastRasterViewer&) = delete;

  // The Record window's " Resize On  " switch: on, the window takes the
  // image's size at (20, 40); off, the stored "FV:" / "FX:" rectangle.
  void set_resize_switch(std::function<bool()> resize_on) { resize_on_ = std::move(resize_on); }

  // Lets the user choose an entry (kind 0), checks its file, (re)opens the
  // window and runs its loop: 0, or -1 when it could not be shown.
  int open(RasterKind kind);
  // The window's loop, until Close, Escape or a press outside it.
  void run(RasterKind kind);
  void close(RasterKind kind);
  bool is_open(RasterKind kind) const { return window(kind).open; }
  tk::WindowHandle handle(RasterKind kind) const { return window(kind).handle; }

  // The record the window last drew from; nullptr before its first drawing.
  const db::DrawingRecord* window_record(RasterKind kind) const {
    const RasterWindow& raster = window(kind);
    return raster.has_record ? &raster.record : nullptr;
  }

  // db::WindowRecordSource: the FV window's record.
  const db::DrawingRecord* window_record(shell::SourceTitle source) const override {
    return source == shell::SourceTitle::fv ? window_record(RasterKind::fast_view) : nullptr;
  }

  // After a configuration load, which frees the raster windows' toolkit
  // windows: the viewer forgets them too.
  void forget_windows();

  // shell::RasterWindowsPort
  void run_fv_window() override { run(RasterKind::fast_view); }
  void run_fax_window() override { run(RasterKind::fax); }

 private:
  struct RasterWindow {
    RasterWindow();
    tk::WindowHandle handle = shell::kNoWindow;
    bool open = false;
    // The file last opened in this window, whether it passed the check, and
    // the caption above it.
    std::string file;
    bool file_read = false;
    std::string caption;
    db::DrawingRecord record;
    bool has_record = false;
    tk::Menu control;
    tk::Menu bar;
  };

  RasterWindow& window(RasterKind kind) { return windows_[static_cast<std::size_t>(kind)]; }
  const RasterWindow& window(RasterKind kind) const { return windows_[static_cast<std::size_t>(kind)]; }
  tk::WindowHandle& slot(RasterKind kind) { return kind == RasterKind::fast_view ? slots_.fv_window : slots_.fax_window; }
  tk::WindowHandle create_window(RasterKind kind, int image_width, int image_height);
  void draw_content(RasterKind kind);

  tk::Toolkit& toolkit_;
  const shell::Settings& settings_;
  shell::WindowSlotTable& slots_;
  db::RecordStore& store_;
  FastViewFiles& files_;
  FastRasterDescriptions& descriptions_;
  std::function<bool()> resize_on_;
  std::array<RasterWindow, 2> windows_;
};

}  // namespace tessary::view
