// The check-out file (".CIO"): exactly one 26-byte entry naming the drawing
// last handed to AutoCAD and when it left. Integers are little-endian.
//
//   offset  size  content
//        0     9  project name, 8 characters blank-padded, then a zero byte
//        9     9  drawing name, 8 characters blank-padded, then a zero byte
//       18     4  check-out time, seconds since 1970-01-01 00:00; all bytes
//                 0xFF (-1) when no check-out is pending
//       22     4  record number of the drawing, signed
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tessary::db {

inline constexpr std::size_t kCheckoutEntrySize = 26;

struct CheckoutEntry {
  std::string project;       // 8 characters as stored in the drawing record
  std::string drawing_name;  // 8 characters
  // Seconds since 1970, or std::nullopt when nothing is pending (-1 on disk).
  std::optional<std::int64_t> checkout_time;
  std::int32_t record_number = 0;

  bool pending() const { return checkout_time.has_value(); }
  bool operator==(const CheckoutEntry&) const = default;
};

using CheckoutBytes = std::array<std::uint8_t, kCheckoutEntrySize>;

CheckoutBytes encode_checkout_entry(const CheckoutEntry& entry);

// std::nullopt when fewer than 26 bytes are given; bytes after the entry are
// ignored.
std::optional<CheckoutEntry> decode_checkout_entry(std::span<const std::uint8_t> bytes);

}  // namespace tessary::db
