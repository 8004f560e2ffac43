#include "db/checkout_file.h"

#include <fstream>

namespace tessary::db {

std::optional<CheckoutEntry> CheckoutFile::read() const {
  const platform::ResolvedPath resolved = paths_.resolve_existing(dos_name_);
  if (!resolved.ok()) return std::nullopt;
  std::ifstream file(resolved.host, std::ios::binary);
  if (!file) return std::nullopt;
  CheckoutBytes bytes{};
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
  return decode_checkout_entry(bytes);
}

bool CheckoutFile::write(const CheckoutEntry& entry) const {
  const platform::ResolvedPath resolved = paths_.resolve_for_create(dos_name_);
  if (!resolved.ok()) return false;
  std::ofstream file(resolved.host, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const CheckoutBytes bytes = encode_checkout_entry(entry);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace tessary::db
