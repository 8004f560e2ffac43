// The drawing windows' " Save FVW " handler: the Fast View capture of the
// window under the name of its window record.
#pragma once

#include <string_view>

#include "db/drawing_record.h"
#include "view/drawing_window_ports.h"
#include "view/fast_view_capture.h"

namespace tessary::app {

class FastViewSaveHandler final : public view::FastViewSavePort {
 public:
  // `capture` must outlive the handler.
  explicit FastViewSaveHandler(view::FastViewCapture& capture) : capture_(capture) {}

  int save_fast_view(const view::DrawingWindowContext& context) override {
    return capture_.save_fvw(context.window, context.record.drawing_name);
  }

 private:
  view::FastViewCapture& capture_;
};

}  // namespace tessary::app
