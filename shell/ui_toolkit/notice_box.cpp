#include "shell/ui_toolkit/notice_box.h"

namespace tessary::tk {

std::unique_ptr<Box> make_notice_box(std::string_view text) {
  auto box = std::make_unique<Box>();
  box->set_text(text);
  return box;
}

}  // namespace tessary::tk
