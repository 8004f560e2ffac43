// Reading and writing the check-out file of a drawing database, always whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/checkout_entry.h"
#include "platform/dos_path.h"

namespace tessary::db {

class CheckoutFile {
 public:
  // `dos_name` is the file's DOS name (drawing database name + ".CIO");
  // `paths` must outlive this object.
  CheckoutFile(const platform::DosPaths& paths, std::string dos_name)
      : paths_(paths), dos_name_(std::move(dos_name)) {}

  // The entry, or std::nullopt when the file is missing, unreadable or
  // shorter than one entry.
  std::optional<CheckoutEntry> read() const;
  // Creates the file, or empties it, and writes the entry; false on failure.
  bool write(const CheckoutEntry& entry) const;

 private:
  const platform::DosPaths& paths_;
  std::string dos_name_;
};

}  // namespace tessary::db
