#include "view/fast_raster_database.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace tessary::view {
namespace {

std::string description_from(std::span<const std::uint8_t> bytes) {
  const std::size_t length = std::min(bytes.size(), kDescriptionLength);
  const auto end = std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), 0);
  return std::string(bytes.begin(), end);
}

}  // namespace

Descriptions default_descriptions() {
  Descriptions descriptions;
  descriptions[0] = kWalletDescription;
  for (int entry = 1; entry < kViewEntryCount; ++entry) descriptions[entry] = kUserDescription;
  return descriptions;
}

DatabaseRead decode_database(std::span<const std::uint8_t> bytes) {
  DatabaseRead read;
  // Each read takes what is there; one that yields nothing keeps the default.
  if (bytes.size() >= kNumberBytes) {
    read.number = static_cast<std::int32_t>(platform::u32_at(bytes, 0));
  }
  std::size_t at = std::min(bytes.size(), kNumberBytes);
  for (int entry = 0; entry < kViewEntryCount; ++entry) {
    const std::size_t available = std::min(bytes.size() - at, kDescriptionBytes);
    if (available == 0) {
      if (entry == 0) {
        read.number = kDatabaseNumber;
      } else {
        read.missing_entries.push_back(entry);
      }
      continue;
    }
    read.descriptions[entry] = description_from(bytes.subspan(at, available));
    at += available;
  }
  return read;
}

std::array<std::uint8_t, kDatabaseBytes> encode_database(const Descriptions& descriptions) {
  std::array<std::uint8_t, kDatabaseBytes> bytes{};
  const auto number = static_cast<std::uint32_t>(kDatabaseNumber);
  platform::put_u32(bytes, 0, number);
  for (int entry = 0; entry < kViewEntryCount; ++entry) {
    const std::string& text = descriptions[entry];
    const std::size_t length = std::min(text.size(), kDescriptionLength);
    std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(kNumberBytes + entry * kDescriptionBytes));
  }
  return bytes;
}

}  // namespace tessary::view
