// " Save FVW " of a drawing window: the user picks a view entry from the
// drawing's Fast Raster View list; entry 0 shrinks the window's drawing area
// into the wallet image (the Record window's thumbnail), entries 1 to 20 take
// the drawing area at screen size with a description. The files lie in the
// directory of the window's own record (the drawing it shows), whatever
// record the Record window shows at the moment of the capture.
#pragma once

#include <string_view>

#include "db/drawing_record.h"
#include "shell/ui_toolkit/toolkit.h"
#include "view/fast_raster_descriptions.h"
#include "view/fast_view_files.h"
#include "view/fast_view_wallet.h"

namespace tessary::view {

inline constexpr char kWalletTitle[] = "** Wallet Image **";
inline constexpr int kWalletWindowWidthPx = 164;
inline constexpr int kWalletWindowHeightPx = 152;
inline constexpr int kDescriptionPromptLength = 40;

class FastViewCapture {
 public:
  // Every reference must outlive this object.
  FastViewCapture(tk::Toolkit& toolkit, FastViewFiles& files, FastRasterDescriptions& descriptions)
      : toolkit_(toolkit), files_(files), descriptions_(descriptions) {}

  // The handler of " Save FVW " for the drawing window `window` showing
  // the drawing of `record` (its window record): command code 0.
  int save_fvw(tk::WindowHandle window, const db::DrawingRecord& record);

  // The wallet capture of `window` into `dos_file`: false when the window
  // is too big (after the warning). Write failures are not reported.
  bool capture_wallet(tk::WindowHandle window, std::string_view dos_file);

 private:
  void capture_view(tk::WindowHandle window, int entry, const db::DrawingRecord& record, std::string_view dos_file);

  tk::Toolkit& toolkit_;
  FastViewFiles& files_;
  FastRasterDescriptions& descriptions_;
};

}  // namespace tessary::view
