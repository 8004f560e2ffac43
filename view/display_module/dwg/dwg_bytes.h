// Little-endian byte access for the drawing file: a bounded reader that
// never reads past its range (a short read sets `failed` and yields zeros)
// and an appending writer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "view/display_module/dwg/drawing_model.h"

namespace tessary::dwg {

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
  void skip(std::size_t count) { seek_relative(count); }

  std::uint8_t u8() {
    std::uint8_t value = 0;
    copy(&value, 1);
    return value;
  }
  std::uint16_t u16() { return little_endian<std::uint16_t>(); }
  std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32() { return little_endian<std::uint32_t>(); }
  double f64() {
    const std::uint64_t bits = little_endian<std::uint64_t>();
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  Point2 point2() {
    Point2 p;
    p.x = f64();
    p.y = f64();
    return p;
  }
  Point3 point3() {
    Point3 p;
    p.x = f64();
    p.y = f64();
    p.z = f64();
    return p;
  }
  // TF: fixed field of `length` bytes, text up to the first NUL.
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
  // TV: 16-bit byte count, then the bytes.
  std::string counted_text() {
    const std::uint16_t length = u16();
    std::string text;
    if (!available(length)) return text;
    text.assign(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    // Some writers count a terminating NUL.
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
  template <class Unsigned>
  Unsigned little_endian() {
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
  void copy(std::uint8_t* out, std::size_t length) {
    if (!available(length)) return;
    std::memcpy(out, bytes_.data() + position_, length);
    position_ += length;
  }
  void seek_relative(std::size_t count) {
    if (failed_ || count > bytes_.size() - position_) {
      failed_ = true;
      return;
    }
    position_ += count;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  std::size_t position() const { return out_.size(); }
  void u8(std::uint8_t value) { out_.push_back(value); }
  void u16(std::uint16_t value) {
    out_.push_back(static_cast<std::uint8_t>(value));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void s16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
  void u32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void f64(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  void point2(const Point2& p) {
    f64(p.x);
    f64(p.y);
  }
  void point3(const Point3& p) {
    f64(p.x);
    f64(p.y);
    f64(p.z);
  }
  // Writes at most `length - 1` characters so the field keeps its NUL.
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

  void patch_u16(std::size_t offset, std::uint16_t value) {
    out_[offset] = static_cast<std::uint8_t>(value);
    out_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  void patch_u32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out_[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace tessary::dwg
