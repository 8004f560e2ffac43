// The shell's fixed message texts: box titles (entries 1 to 5) and box texts
// (entries 6 to 10). A lookup outside 1..10 yields entry 0.
#pragma once

#include <string_view>

namespace tessary::shell {

enum class MessageText : int {
  undefined = 0,
  error_title = 1,
  warning_title = 2,
  internal_title = 3,
  information_title = 4,
  message_title = 5,
  window_not_available = 6,
  menu_choice_invalid = 7,
  started_from_dos = 8,
  no_record_for_item = 9,
  no_drawing_to_use = 10,
};

inline constexpr int kMessageTextCount = 11;

// Text of entry `index`; "Undefined String  " for any index below 1 or above 10.
std::string_view message_lookup(int index);
std::string_view message_lookup(MessageText entry);

}  // namespace tessary::shell
