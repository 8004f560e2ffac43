// The check-out file (".CIO") from hostile bytes: a short file is refused,
// and an entry that decodes is written so that it reads back as written
// (a name cut short by an early zero byte is written blank-padded).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "db/checkout_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessary::db;
  const auto entry = decode_checkout_entry(std::span<const std::uint8_t>(data, size));
  if (!entry) return 0;
  const CheckoutBytes bytes = encode_checkout_entry(*entry);
  const auto again = decode_checkout_entry(bytes);
  if (!again || encode_checkout_entry(*again) != bytes) std::abort();
  if (again->checkout_time != entry->checkout_time || again->record_number != entry->record_number) std::abort();
  return 0;
}
