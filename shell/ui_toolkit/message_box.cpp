#include "shell/ui_toolkit/message_box.h"

#include "shell/ui_toolkit/input.h"

namespace tessary::tk {

int run_button_box(Box& box, Input& input) {
  const int count = static_cast<int>(box.buttons().size());
  int focus = 0;
  if (count > 0) box.paint_button(focus, true);
  while (true) {
    const Event event = input.next();
    if (event.kind == EventKind::quit_request) return -1;
    if (event.kind == EventKind::mouse_down) {
      if (count == 0) return -1;
      const int button = box.button_at(event.position);
      if (button >= 0) box.paint_button(button, true, true);
      return button;
    }
    if (event.kind != EventKind::key) continue;
    if (count == 0) return -1;
    if (event.is_key(Key::escape)) return -1;
    if (event.is_key(Key::enter) || event.is_character(' ')) return focus;
    if (event.is_key(Key::tab) || event.is_key(Key::right) || event.is_key(Key::shift_tab) ||
        event.is_key(Key::left)) {
      const int step = (event.is_key(Key::shift_tab) || event.is_key(Key::left)) ? -1 : 1;
      box.paint_button(focus, false);
      focus = (focus + step + count) % count;
      box.paint_button(focus, true);
      continue;
    }
    const int button = box.button_for_key(event);
    if (button >= 0) return button;
  }
}

}  // namespace tessary::tk
