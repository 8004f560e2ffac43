// Notice boxes: a box sized to its text, without title or buttons, shown
// while the program works ("Working"); it does not wait for an answer.
#pragma once

#include <memory>
#include <string_view>

#include "shell/ui_toolkit/box.h"

namespace tessary::tk {

std::unique_ptr<Box> make_notice_box(std::string_view text);

}  // namespace tessary::tk
