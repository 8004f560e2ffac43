// The BIOS keyboard buffer: 15 keystrokes of (scan code, character).
//
// The hand-off to AutoCAD types its answers into this buffer (interrupt 16h,
// function 05h). On this platform the keystrokes are handed over when the
// program ends: hand_over_to_environment() writes them to the file named by
// TESSARY_KEYS_OUT, one byte per keystroke, the characters exactly as typed
// (carriage return as byte 0Dh), nothing else, so a wrapper script can `cat`
// the file into the CAD program. The file is written (emptied) even when no
// keystroke was typed, so keystrokes of an earlier run are never replayed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tessary::platform {

inline constexpr const char* kKeysOutVariable = "TESSARY_KEYS_OUT";

struct Keystroke {
  std::uint8_t scan_code = 0;
  char character = 0;
};

enum class KeysHandOver {
  written,        // the file holds the keystrokes
  not_requested,  // TESSARY_KEYS_OUT is unset or empty
  failed,         // the file could not be written
};

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  KeyboardBuffer() = default;
  KeyboardBuffer(const KeyboardBuffer&) = delete;
  KeyboardBuffer& operator=(const KeyboardBuffer&) = delete;

  // Function 05h: stores the keystroke; false (nothing stored) when the
  // buffer already holds 15.
  bool push(Keystroke keystroke);
  bool full() const { return count_ == kCapacity; }
  void clear() { count_ = 0; }

  std::span<const Keystroke> keystrokes() const { return {keystrokes_.data(), count_}; }
  // The characters, one per keystroke, in the order typed.
  std::string characters() const;

  // Writes characters() to `file`, replacing what it held.
  bool write_hand_over(const std::filesystem::path& file) const;
  // Writes to the file named by TESSARY_KEYS_OUT, if set.
  KeysHandOver hand_over_to_environment() const;

 private:
  std::array<Keystroke, kCapacity> keystrokes_{};
  std::size_t count_ = 0;
};

}  // namespace tessary::platform
