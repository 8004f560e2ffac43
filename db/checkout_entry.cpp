#include "db/checkout_entry.h"

#include "platform/little_endian.h"

namespace tessary::db {

namespace {
constexpr std::size_t kProjectOffset = 0;
constexpr std::size_t kDrawingOffset = 9;
constexpr std::size_t kTimeOffset = 18;
constexpr std::size_t kRecordOffset = 22;
constexpr std::size_t kNameWidth = 8;
constexpr std::uint32_t kNothingPending = 0xFFFFFFFFu;

void put_name(CheckoutBytes& bytes, std::size_t offset, const std::string& name) {
  for (std::size_t index = 0; index < kNameWidth; ++index) {
    bytes[offset + index] = index < name.size() ? static_cast<std::uint8_t>(name[index]) : ' ';
  }
  bytes[offset + kNameWidth] = 0;
}

// The name as the program keeps it: the 8 characters before the zero byte,
// or fewer if a zero byte comes earlier.
std::string get_name(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::string name;
  for (std::size_t index = 0; index < kNameWidth && bytes[offset + index] != 0; ++index) {
    name.push_back(static_cast<char>(bytes[offset + index]));
  }
  return name;
}

}  // namespace

CheckoutBytes encode_checkout_entry(const CheckoutEntry& entry) {
  CheckoutBytes bytes{};
  put_name(bytes, kProjectOffset, entry.project);
  put_name(bytes, kDrawingOffset, entry.drawing_name);
  std::uint32_t time_field = kNothingPending;
  if (entry.checkout_time) {
    // The low 32 bits of the time, which a DOS station reads as its signed
    // value up to 2038 and we read as unsigned (see decode). The one second
    // in 2106 that would look like "nothing pending" is written a second early.
    time_field = static_cast<std::uint32_t>(*entry.checkout_time);
    if (time_field == kNothingPending) time_field = kNothingPending - 1;
  }
  platform::put_u32(bytes, kTimeOffset, time_field);
  platform::put_u32(bytes, kRecordOffset, static_cast<std::uint32_t>(entry.record_number));
  return bytes;
}

std::optional<CheckoutEntry> decode_checkout_entry(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kCheckoutEntrySize) return std::nullopt;
  CheckoutEntry entry;
  entry.project = get_name(bytes, kProjectOffset);
  entry.drawing_name = get_name(bytes, kDrawingOffset);
  // The time field is stored as a signed 32-bit count, which runs out in
  // January 2038. A check-out time is never before 1970, so the field is read
  // as unsigned: every time until 2106 keeps its meaning, old files written
  // before 2038 read the same, and all bytes 0xFF (-1 when read signed) still
  // marks "nothing pending".
  const std::uint32_t time_field = platform::u32_at(bytes, kTimeOffset);
  if (time_field != kNothingPending) entry.checkout_time = static_cast<std::int64_t>(time_field);
  entry.record_number = static_cast<std::int32_t>(platform::u32_at(bytes, kRecordOffset));
  return entry;
}

}  // namespace tessary::db
