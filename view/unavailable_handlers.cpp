#include "view/unavailable_handlers.h"

#include "shell/message_texts.h"

namespace tessary::view {

int NoPlotting::plot(const DrawingWindowContext&) {
  toolkit_.tk_message(tk::kCentred, tk::kCentred,
                      shell::message_lookup(shell::MessageText::message_title), kPlottingNotAvailable);
  return 0;
}

int NoFastViewSave::save_fast_view(const DrawingWindowContext&) {
  toolkit_.tk_message(tk::kCentred, tk::kCentred,
                      shell::message_lookup(shell::MessageText::message_title), kFastViewNotAvailable);
  return 0;
}

}  // namespace tessary::view
