// The one codec of Tessary's binary files (DBF and NDX tables, drawings,
// Fast View files, the .FDB, icon, font and plot settings files): numbers
// little-endian, read and written without ever reaching past the bytes at
// hand. A bounded reader steps through a record (a short read marks it
// failed and yields zeros); the functions at a fixed offset read 0 and
// write nothing past the end.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::platform {

// The bytes of a text read from a file.
inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The number at `at`, or 0 when it would reach past the end.
inline std::uint16_t u16_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) return 0;
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
inline std::int16_t s16_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(u16_at(bytes, at));
}
inline std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 4) return 0;
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline double f64_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 8) return 0.0;
  std::uint64_t bits = 0;
  for (std::size_t i = 8; i-- > 0;) bits = (bits << 8) | bytes[at + i];
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Puts the number at `at`; false, and nothing written, when it would reach
// past the end.
inline bool put_u16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  if (at > bytes.size() || bytes.size() - at < 2) return false;
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
  return true;
}
inline bool put_s16(std::span<std::uint8_t> bytes, std::size_t at, std::int16_t value) {
  return put_u16(bytes, at, static_cast<std::uint16_t>(value));
}
inline bool put_u32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
  if (at > bytes.size() || bytes.size() - at < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return true;
}

inline bool put_f64(std::span<std::uint8_t> bytes, std::size_t at, double value) {
  if (at > bytes.size() || bytes.size() - at < 8) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return true;
}

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  std::size_t size() const { return bytes_.size(); }
  std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - position_; }
  bool failed() const { return failed_; }
  void fail() { failed_ = true; }

  // Moves to `offset`; beyond the end marks the reader failed.
  void seek(std::size_t offset) {
    if (offset > bytes_.size()) {
      failed_ = true;
      return;
    }
    position_ = offset;
  }
  void skip(std::size_t count) {
    if (failed_ || count > bytes_.size() - position_) {
      failed_ = true;
      return;
    }
    position_ += count;
  }

  std::uint8_t u8() {
    if (!available(1)) return 0;
    return bytes_[position_++];
  }
  std::uint16_t u16() { return take<std::uint16_t>(); }
  std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32() { return take<std::uint32_t>(); }
  double f64() {
    const std::uint64_t bits = take<std::uint64_t>();
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // A fixed field of `length` bytes, its text up to the first NUL.
  std::string fixed_text(std::size_t length) {
    std::string text;
    if (!available(length)) return text;
    const auto* start = bytes_.data() + position_;
    std::size_t end = 0;
    while (end < length && start[end] != 0) ++end;
    text.assign(reinterpret_cast<const char*>(start), end);
    position_ += length;
    return text;
  }
  // A 16-bit byte count, then the bytes (a terminating NUL some writers
  // count is dropped).
  std::string counted_text() {
    const std::uint16_t length = u16();
    std::string text;
    if (!available(length)) return text;
    text.assign(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }
  std::span<const std::uint8_t> bytes(std::size_t length) {
    if (!available(length)) return {};
    auto part = bytes_.subspan(position_, length);
    position_ += length;
    return part;
  }

 private:
  // The next little-endian number; 0 (and failed) when short.
  template <class Unsigned>
  Unsigned take() {
    Unsigned value = 0;
    if (!available(sizeof value)) return 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, bytes_.data() + position_, sizeof value);
    } else {
      for (std::size_t i = sizeof value; i-- > 0;) value = static_cast<Unsigned>((value << 8) | bytes_[position_ + i]);
    }
    position_ += sizeof value;
    return value;
  }
  bool available(std::size_t length) {
    if (failed_ || length > bytes_.size() - position_) {
      failed_ = true;
      return false;
    }
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// Appends to a byte vector; patches what was written already.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  std::size_t position() const { return out_.size(); }
  void u8(std::uint8_t value) { out_.push_back(value); }
  void u16(std::uint16_t value) { put(value, 2); }
  void s16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
  void u32(std::uint32_t value) { put(value, 4); }
  void f64(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put(bits, 8);
  }
  // At most `length - 1` characters, so that the field keeps its NUL.
  void fixed_text(const std::string& text, std::size_t length) {
    const std::size_t used = std::min(text.size(), length - 1);
    out_.insert(out_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
    out_.insert(out_.end(), length - used, 0);
  }
  void counted_text(const std::string& text) {
    const std::size_t used = std::min<std::size_t>(text.size(), 0xFFFF);
    u16(static_cast<std::uint16_t>(used));
    out_.insert(out_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
  }
  void bytes(std::span<const std::uint8_t> data) { out_.insert(out_.end(), data.begin(), data.end()); }
  void zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }

  void patch_u16(std::size_t offset, std::uint16_t value) { put_u16(out_, offset, value); }
  void patch_u32(std::size_t offset, std::uint32_t value) { put_u32(out_, offset, value); }

 private:
  void put(std::uint64_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }

  std::vector<std::uint8_t>& out_;
};

}  // namespace tessary::platform
