// The two-button question box: "Alert" with two lines, " Yes " and " No ".
#pragma once

#include <string_view>

namespace tessary::shell {

enum class AlertAnswer : int {
  yes = 0,
  no = 1,
  cancelled = -1,  // Escape, or a click outside the buttons
};

class AlertBox {
 public:
  virtual ~AlertBox() = default;
  // Shows the box centred with its text in the Alert colour (AC), waits for
  // the answer (hot keys Y and N) and closes it.
  virtual AlertAnswer ask(std::string_view first_line, std::string_view second_line) = 0;
};

}  // namespace tessary::shell
