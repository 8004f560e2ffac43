#include "shell/ui_toolkit/input.h"

#include <cstdlib>

namespace tessary::tk {

Input::Input(Backend& backend, const gfx::ScreenSurface& surface, gfx::MouseCursor& cursor)
    : backend_(backend), surface_(surface), cursor_(cursor) {}

void Input::present() { backend_.present(surface_); }

void Input::note(const Event& event) {
  if (event.kind == EventKind::quit_request) quit_requested_ = true;
  if (event.kind == EventKind::mouse_down || event.kind == EventKind::mouse_up ||
      event.kind == EventKind::mouse_move || event.kind == EventKind::mouse_wheel) {
    mouse_.position = event.position;
    mouse_.buttons = event.buttons;
    cursor_.set_position(event.position);
  }
  if (event.kind != EventKind::mouse_move) last_ = event;
}

Event Input::next() {
  while (true) {
    if (std::optional<Event> event = next_within(kWaitForever)) return *event;
    if (backend_.input_exhausted()) {
      if (exhausted_) exhausted_();
      // No handler, or one that returned: nothing can come any more.
      std::exit(7);
    }
  }
}

void Input::finish_press() {
  if (last_.kind != EventKind::mouse_down) return;
  const unsigned bit = button_bit(last_.button);
  releases_to_skip_ |= bit;
  mouse_.buttons &= ~bit;
}

std::optional<Event> Input::next_within(int timeout_ms) {
  while (true) {
    std::optional<Event> event = read_within(timeout_ms);
    if (!event || event->kind != EventKind::mouse_up) return event;
    const unsigned bit = button_bit(event->button);
    if ((releases_to_skip_ & bit) == 0) return event;
    releases_to_skip_ &= ~bit;
  }
}

std::optional<Event> Input::read_within(int timeout_ms) {
  if (!queue_.empty()) {
    const Queued queued = queue_.front();
    queue_.pop_front();
    note(queued.event);
    last_was_put_back_ = queued.put_back;
    return queued.event;
  }
  if (timeout_ms != 0) present();
  std::optional<Event> event = backend_.wait_event(timeout_ms);
  if (event) {
    note(*event);
    last_was_put_back_ = false;
  }
  return event;
}

bool Input::pending() {
  // Only keys and presses count: a mouse moved, turned or released (such as the
  // release of the click that started a search) must not stop the work.
  while (true) {
    if (queue_.empty()) {
      std::optional<Event> event = backend_.wait_event(0);
      if (!event) return false;
      queue_.push_back(Queued{*event, false});
    }
    const Event& front = queue_.front().event;
    if (front.kind != EventKind::mouse_move && front.kind != EventKind::mouse_up &&
        front.kind != EventKind::mouse_wheel) {
      return true;
    }
    if (front.kind == EventKind::mouse_up) releases_to_skip_ &= ~button_bit(front.button);
    note(front);
    queue_.pop_front();
  }
}

void Input::take() {
  if (queue_.empty()) pending();
  if (queue_.empty()) return;
  note(queue_.front().event);
  last_was_put_back_ = queue_.front().put_back;
  queue_.pop_front();
}

void Input::put_back(const Event& event) { queue_.push_front(Queued{event, true}); }

LastInput Input::last_input() const {
  switch (last_.kind) {
    case EventKind::key: return {kInputKeystroke, dos_key_code(last_)};
    case EventKind::mouse_down: return {kInputMouseDown, static_cast<int>(last_.button)};
    case EventKind::mouse_up: return {kInputMouseUp, static_cast<int>(last_.button)};
    case EventKind::mouse_move: return {kInputMouseMove, 0};
    case EventKind::mouse_wheel: return {kInputMouseWheel, last_.wheel_steps};
    case EventKind::quit_request: return {kInputQuit, 0};
    case EventKind::none: return {};
  }
  return {};
}

}  // namespace tessary::tk
