#include "db/checkout_file.h"

#include <cstdio>

#include "platform/user_files.h"

namespace tessary::db {

std::optional<CheckoutEntry> CheckoutFile::read() const {
  const platform::ResolvedPath resolved = paths_.resolve_existing(dos_name_);
  if (!resolved.ok()) return std::nullopt;
  const platform::UniqueFile file = platform::open_regular_file(resolved.host);
  if (!file) return std::nullopt;
  CheckoutBytes bytes{};
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
  return decode_checkout_entry(bytes);
}

bool CheckoutFile::write(const CheckoutEntry& entry) const {
  const platform::ResolvedPath resolved = paths_.resolve_for_create(dos_name_);
  if (!resolved.ok()) return false;
  const CheckoutBytes bytes = encode_checkout_entry(entry);
  return platform::replace_file(resolved.host, bytes);
}

}  // namespace tessary::db
