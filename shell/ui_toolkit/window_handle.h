// A toolkit window handle: the toolkit's number of a window (0 the main
// window, 1 to 7 the others), or no window, the -1 that a window-slot entry
// holds while its window is not open.
#pragma once

namespace tessary::tk {

class WindowHandle {
 public:
  // No window.
  constexpr WindowHandle() = default;
  constexpr explicit WindowHandle(int number) : number_(number) {}

  constexpr bool is_none() const { return number_ == kNoNumber; }
  // The toolkit's number, where a transcript, a file or a table index needs it.
  constexpr int number() const { return number_; }

  friend constexpr bool operator==(WindowHandle, WindowHandle) = default;

 private:
  static constexpr int kNoNumber = -1;
  int number_ = kNoNumber;
};

inline constexpr WindowHandle kNoWindow{};
inline constexpr WindowHandle kMainWindow{0};

}  // namespace tessary::tk
