#include "view/fast_raster_viewer.h"

#include "shell/message_texts.h"

namespace tessary::view {
namespace {

enum class ControlItem : int { move = 0, resize = 1, close = 2 };

constexpr int kMinimumSizePx = 80;
constexpr gfx::Point kResizedPlace{20, 40};
constexpr gfx::Point kErrorPlace{10, 10};
constexpr int kMarginPx = 10;
constexpr int kCaptionColumns = 2;
constexpr int kCaptionDropPx = 6;
constexpr int kEscape = 27;

std::string_view error_title() { return shell::message_lookup(shell::MessageText::error_title); }

}  // namespace

FastRasterViewer::RasterWindow::RasterWindow()
    : control({{"Move   ", 'M'}, {"Resize ", 'R'}, {"Close  ", 'C'}}), bar({{"Control", 'C'}}) {}

FastRasterViewer::FastRasterViewer(const RasterViewerParts& parts)
    : toolkit_(parts.toolkit),
      settings_(parts.settings),
      slots_(parts.slots),
      store_(parts.store),
      files_(parts.files),
      descriptions_(parts.descriptions) {}

int FastRasterViewer::open(RasterKind kind) {
  RasterWindow& raster = window(kind);
  const db::DrawingRecord& record = store_.current_record();
  std::string caption = record.drawing_name;
  std::string file;
  if (kind == RasterKind::fast_view) {
    const int entry = descriptions_.select_view_entry(record);
    if (entry < 0) return -1;
    file = descriptions_.drawing_file(record, fast_view_extension(entry));
    caption += " " + descriptions_.description(entry);
  } else {
    file = descriptions_.drawing_file(record, ".FAX");
    caption += ".FAX";
  }
  const FastViewCheck check = files_.check(file);
  if (check.status != 0) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, "Cannot read file:", file);
    return -1;
  }
  if (raster.open) close(kind);
  raster.file = std::move(file);
  raster.file_read = true;
  raster.caption = std::move(caption);
  if (create_window(kind, check.width, check.height).is_none()) {
    toolkit_.tk_message(kErrorPlace.x, kErrorPlace.y, error_title(),
                        "Cannot create window \nfor Fast Raster/FAX Viewing");
    return -1;
  }
  draw_content(kind);
  run(kind);
  return 0;
}

tk::WindowHandle FastRasterViewer::create_window(RasterKind kind, int image_width, int image_height) {
  RasterWindow& raster = window(kind);
  const int line = toolkit_.tk_font_height();
  const bool resized = resize_on_ && resize_on_();
  const shell::WindowGeometry& stored = kind == RasterKind::fast_view ? settings_.fv_window : settings_.fax_window;
  const int width = resized ? image_width + kMarginPx : stored.width;
  const int height = resized ? image_height + 4 * line + kMarginPx : stored.height + 3 * line;
  const gfx::Point place = resized ? kResizedPlace : gfx::Point{stored.x, stored.y};

  if (!raster.control.laid_out()) {
    toolkit_.tk_menu_layout(raster.bar, tk::MenuKind::bar);
    toolkit_.tk_menu_layout(raster.control, tk::MenuKind::pull_down);
    toolkit_.tk_menu_attach(raster.bar, 0, raster.control);
  }
  const tk::WindowHandle handle =
      toolkit_.tk_window_create(kind == RasterKind::fast_view ? kFastRasterTitle : kFaxTitle, &raster.bar, width, height);
  if (handle.is_none()) {
    toolkit_.tk_message(kErrorPlace.x, kErrorPlace.y, error_title(), "Cannot create raster window.");
    return tk::kNoWindow;
  }
  toolkit_.tk_window_min_size(handle, kMinimumSizePx, kMinimumSizePx);
  toolkit_.tk_window_show(handle, place.x, place.y);
  raster.handle = handle;
  raster.open = true;
  slot(kind) = handle;
  return handle;
}

void FastRasterViewer::draw_content(RasterKind kind) {
  RasterWindow& raster = window(kind);
  if (raster.handle.is_none()) return;
  gfx::ScreenSurface& surface = toolkit_.surface();
  const gfx::Rect area = toolkit_.tk_window_rect(raster.handle, tk::WindowPart::drawing_area);
  toolkit_.tk_window_select(raster.handle);
  toolkit_.tk_cursor_hide();
  surface.set_clip(area);
  surface.set_background_colour(toolkit_.painter().theme().window_content);
  surface.clear_rect(area);
  surface.set_pen_colour(toolkit_.painter().theme().normal_text);
  surface.move_to({area.left + kCaptionColumns * toolkit_.tk_char_width(), area.top + kCaptionDropPx});
  surface.draw_text(toolkit_.font(), raster.caption, raster.caption.size());
  db::copy_record(raster.record, store_.current_record());
  raster.has_record = true;
  if (raster.file_read) files_.draw({area.left, area.top + toolkit_.tk_font_height() + 2}, raster.file);
  surface.reset_clip();
  toolkit_.tk_cursor_show();
}

void FastRasterViewer::run(RasterKind kind) {
  RasterWindow& raster = window(kind);
  if (!raster.open) return;
  toolkit_.tk_window_bring_forward(raster.handle);
  while (true) {
    const tk::MenuChoice choice = toolkit_.tk_run_menu(raster.bar);
    const tk::LastInput last = toolkit_.tk_last_input();
    if (last.kind == tk::kInputKeystroke && last.code == kEscape) return;
    if (choice.chosen() && choice.bar == 0) {
      switch (static_cast<ControlItem>(choice.item)) {
        case ControlItem::move:
          toolkit_.tk_window_move();
          continue;
        case ControlItem::resize:
          toolkit_.tk_window_resize();
          draw_content(kind);
          continue;
        case ControlItem::close:
          close(kind);
          return;
      }
      continue;
    }
    // A press outside the menu: on the title bar it moves the window,
    // elsewhere on the window the loop goes on, anywhere else it ends.
    const gfx::Point position = toolkit_.tk_mouse_state().position;
    if (toolkit_.tk_top_window(position) != raster.handle) return;
    const bool clicked = last.kind == tk::kInputMouseDown || last.kind == tk::kInputMouseUp;
    if (clicked && toolkit_.tk_window_rect(raster.handle, tk::WindowPart::title_bar).contains(position)) {
      toolkit_.tk_window_move();
    }
  }
}

void FastRasterViewer::close(RasterKind kind) {
  RasterWindow& raster = window(kind);
  if (!raster.handle.is_none()) {
    toolkit_.tk_window_bring_forward(raster.handle);
    toolkit_.tk_window_destroy(raster.handle);
  }
  raster.handle = shell::kNoWindow;
  raster.open = false;
  slot(kind) = shell::kNoWindow;
}

void FastRasterViewer::forget_windows() {
  for (RasterWindow& raster : windows_) {
    raster.handle = shell::kNoWindow;
    raster.open = false;
  }
}

}  // namespace tessary::view
