// The toolkit's input stream over the backend: blocking and polling reads,
// events put back for the next reader, the last event read and the mouse
// state. Before every wait it presents the screen.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "shell/ui_toolkit/backend/backend.h"
#include "shell/ui_toolkit/event/event.h"
#include "shell/ui_toolkit/graphics/mouse_cursor.h"

namespace tessary::tk {

// The last input event as the system's loops test it: a kind and a code.
inline constexpr int kInputNone = 0;
inline constexpr int kInputMouseDown = 1;
inline constexpr int kInputMouseUp = 2;
inline constexpr int kInputMouseMove = 3;
inline constexpr int kInputKeystroke = 4;  // code: dos_key_code (27 = Escape)
inline constexpr int kInputQuit = 5;
inline constexpr int kInputMouseWheel = 6;  // code: notches, positive away from the user

struct LastInput {
  int kind = kInputNone;
  int code = 0;
};

struct MouseState {
  gfx::Point position{};
  unsigned buttons = 0;  // bits of MouseButton
};

class Input {
 public:
  // `backend`, `surface` and `cursor` must outlive the input.
  Input(Backend& backend, const gfx::ScreenSurface& surface, gfx::MouseCursor& cursor);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Called when the backend can never give input again (a used-up script);
  // it must not return (it ends the program).
  void set_exhausted_handler(std::function<void()> handler) { exhausted_ = std::move(handler); }

  // The next event, waiting as long as it takes.
  Event next();
  // The next event within `timeout_ms`, or std::nullopt.
  std::optional<Event> next_within(int timeout_ms);
  // True while a key or a mouse press waits (polls the backend without
  // waiting); mouse moves and releases met on the way are read and dropped.
  bool pending();
  // Removes one waiting event, if any.
  void take();
  // The next reader gets `event` first.
  void put_back(const Event& event);
  // True when the event read last had been put back.
  bool last_was_put_back() const { return last_was_put_back_; }
  // True when the next event is one that was put back; drop_put_back()
  // removes it unread.
  bool next_is_put_back() const { return !queue_.empty() && queue_.front().put_back; }
  void drop_put_back() {
    if (next_is_put_back()) queue_.pop_front();
  }

  // The press just read chose something (a menu item): its release is
  // skipped, and the button no longer counts as held, so a move or resize
  // chosen with the mouse waits for a fresh press.
  void finish_press();

  const Event& last_event() const { return last_; }
  LastInput last_input() const;
  MouseState mouse() const { return mouse_; }
  bool quit_requested() const { return quit_requested_; }

  void present();
  Backend& backend() { return backend_; }
  std::uint64_t now_ms() { return backend_.now_ms(); }

 private:
  void note(const Event& event);
  std::optional<Event> read_within(int timeout_ms);

  Backend& backend_;
  const gfx::ScreenSurface& surface_;
  gfx::MouseCursor& cursor_;
  struct Queued {
    Event event;
    bool put_back = false;
  };
  std::deque<Queued> queue_;
  bool last_was_put_back_ = false;
  unsigned releases_to_skip_ = 0;  // bits of MouseButton
  Event last_{};
  MouseState mouse_{};
  bool quit_requested_ = false;
  std::function<void()> exhausted_;
};

}  // namespace tessary::tk
