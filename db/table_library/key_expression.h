#pragma once

// Index key expressions of the simple form the drawing database uses: field
// names joined by '+' ("PROJECT+DWGNAME"), each field's bytes as stored, in
// that order. Names compare without regard to case.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/table_library/field.h"
#include "db/table_library/status.h"

namespace tessary::dbase {

class KeyExpression {
 public:
  // unusable_key when a name is not a character or date field of `fields`,
  // or the key would be longer than 100 bytes.
  static Status compile(std::string_view expression, std::span<const Field> fields, KeyExpression& compiled);

  int length() const { return length_; }
  // The key of a row (`row` as Table::read_row_bytes gives it).
  std::string build(std::string_view row) const;
  // The same into `key`, which holds length() bytes.
  void build_into(std::string_view row, char* key) const;

 private:
  struct Part {
    int offset = 0;
    int width = 0;
  };
  std::vector<Part> parts_;
  int length_ = 0;
};

}  // namespace tessary::dbase
