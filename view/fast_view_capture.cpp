#include "view/fast_view_capture.h"

#include "shell/message_texts.h"

namespace tessary::view {
namespace {

// The wallet window and a pixel's gap beside and below it.
constexpr int kWalletRoomRightPx = 166;
constexpr int kWalletRoomBelowPx = 126;
constexpr int kCoveredLeftPx = 164;
constexpr int kCoveredTopPx = 152;
constexpr int kMovedLeftPx = 165;

}  // namespace

int FastViewCapture::save_fvw(tk::WindowHandle window, const db::DrawingRecord& record) {
  toolkit_.tk_window_select(tk::kMainWindow);
  const int entry = descriptions_.select_view_entry(record);
  if (entry < 0) {
    toolkit_.tk_window_bring_forward(window);
    return 0;
  }
  const std::string file = descriptions_.drawing_file(record, fast_view_extension(entry));
  if (entry == 0) {
    capture_wallet(window, file);
  } else {
    capture_view(window, entry, record, file);
  }
  return 0;
}

void FastViewCapture::capture_view(tk::WindowHandle window, int entry, const db::DrawingRecord& record,
                                   std::string_view dos_file) {
  std::string& description = descriptions_.description(entry);
  toolkit_.tk_prompt(tk::kCentred, tk::kCentred, "Enter description", description, kDescriptionPromptLength);
  descriptions_.save(record, entry);
  toolkit_.tk_window_bring_forward(window);
  toolkit_.tk_cursor_hide();
  // The drawing area in the window's own coordinates: its top-left is (0, 0).
  const gfx::Rect area = toolkit_.tk_window_rect(window, tk::WindowPart::drawing_area);
  const int result = files_.write(area, dos_file, {0, 0});
  toolkit_.tk_cursor_show();
  if (result != 0) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, shell::message_lookup(shell::MessageText::error_title),
                        "FVW write failed.");
  }
}

bool FastViewCapture::capture_wallet(tk::WindowHandle window, std::string_view dos_file) {
  gfx::Rect frame = toolkit_.tk_window_rect(window, tk::WindowPart::outer);
  const gfx::Rect screen = toolkit_.surface().bounds();
  const int right_edge = screen.right - 1;
  const int bottom_edge = screen.bottom - 1;
  if (frame.width() + kWalletRoomRightPx > right_edge && frame.height() + kWalletRoomBelowPx > bottom_edge) {
    toolkit_.tk_message(tk::kCentred, tk::kCentred, shell::message_lookup(shell::MessageText::warning_title),
                        "Source window is too big for operation\nPlease reduce the size and try again.");
    toolkit_.tk_window_bring_forward(window);
    return false;
  }
  toolkit_.tk_cursor_hide();
  if (frame.left < kCoveredLeftPx && frame.top < kCoveredTopPx) {
    frame = gfx::Rect::from_size(kMovedLeftPx, frame.top, frame.width(), frame.height());
    toolkit_.tk_window_set_rect(window, frame);
  }
  const tk::WindowHandle wallet = toolkit_.tk_window_create(kWalletTitle, nullptr, kWalletWindowWidthPx, kWalletWindowHeightPx);
  if (!wallet.is_none()) toolkit_.tk_window_show(wallet, 0, 0);

  gfx::ScreenSurface& surface = toolkit_.surface();
  const gfx::Rect area = toolkit_.tk_window_rect(window, tk::WindowPart::drawing_area);
  shrink_into_wallet(surface, area, surface);
  files_.write(kWalletArea, dos_file, {kWalletArea.left, kWalletArea.top});

  if (!wallet.is_none()) toolkit_.tk_window_destroy(wallet);
  toolkit_.tk_window_bring_forward(window);
  toolkit_.tk_cursor_show();
  return true;
}

}  // namespace tessary::view
